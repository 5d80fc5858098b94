// The data layer's exception: missing or damaged table files, bad filters and statements, wrong states.
#pragma once

#include "platform/sys/exception.h"

// What went wrong, for handlers that act on it; the message is already the text the user reads.
// Damaged: the file is no table file or its pages are broken. Rebuilt: a damaged work table was made anew,
// empty; the command can simply be run again. RowGone: the row a data set shows is no longer in the file
// (another program deleted it); reading the data set again shows the file as it is. FileError: the engine
// could not read or write the file for another reason (an I/O error, no permission, no memory). Replaced:
// another program put a file of its own in the place of one a write batch wrote; nothing was saved.
// FolderMoved: the data folder was moved or renamed while the program runs; it must be started again.
// WrongState: a row was written while not being edited, or a read-only or empty data set was to be
// changed; the message says what to do instead. SideDoor: during line entry, a row of a line table other
// than the one its owner opened was to be written; nothing was written.
enum class DbFailure {
    Other,
    DiskFull,
    ReadOnly,
    Busy,
    Damaged,
    Missing,
    Rebuilt,
    RowGone,
    FileError,
    Replaced,
    FolderMoved,
    WrongState,
    SideDoor
};

class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(const std::string& message, DbFailure kind = DbFailure::Other, std::string file = "")
        : Exception(message), kind_(kind), file_(std::move(file)) {}
    DbFailure Kind() const { return kind_; }
    const std::string& File() const { return file_; } // the table file concerned, "" when none

private:
    DbFailure kind_;
    std::string file_;
};

[[noreturn]] inline void DatabaseError(const std::string& message) {
    throw EDatabaseError(message);
}

// A change the data set's state does not allow, which the user can make another way.
enum class WrongState { NotEditing, ReadOnly, Empty };

[[noreturn]] inline void StateError(WrongState state) {
    const char* const whatToDo[] = {"这一行现在不能修改，请先点一下要修改的单元格，再输入。",
                                    "这里的内容只能查看，不能修改。", "这里还没有任何一行，请先添加。"};
    throw EDatabaseError(whatToDo[static_cast<int>(state)], DbFailure::WrongState);
}

// A table file (named by its path or its file name) that is damaged or not there.
[[noreturn]] void TableDamaged(const std::string& path);
[[noreturn]] void TableMissing(const std::string& path);
