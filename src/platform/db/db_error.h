// The data layer's exception: missing or damaged table files, bad filters and statements, wrong states.
#pragma once

#include "platform/sys/exception.h"

// What went wrong, for handlers that act on it; the message is already the text the user reads.
// Damaged: the file is no table file or its pages are broken. Rebuilt: a damaged work table was made anew,
// empty; the command can simply be run again. RowGone: the row a data set shows is no longer in the file
// (another program deleted it); reading the data set again shows the file as it is. FileError: the engine
// could not read or write the file for another reason (an I/O error, no permission, no memory). Replaced:
// another program put a file of its own in the place of one a write batch wrote; nothing was saved.
// WrongState: a row was written while not being edited, or a read-only data set was to be changed; a
// window shows it as what to do instead (the message is the data layer's own).
// FolderMoved: the data folder was moved or renamed while the program runs; it must be started again.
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
    WrongState,
    FolderMoved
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

[[noreturn]] inline void StateError(const std::string& message) {
    throw EDatabaseError(message, DbFailure::WrongState);
}

// A table file (named by its path or its file name) that is damaged or not there.
[[noreturn]] void TableDamaged(const std::string& path);
[[noreturn]] void TableMissing(const std::string& path);
