// The file-system layer of a folder's connections: SQLite's default layer, files named by SQLite's own
// absolute names, so that any program finds a joint commit's super-journal from a journal. When the folder
// was moved or renamed after a commit was cut short, the absolute name of a super-journal or of a table's
// journal is gone; such a name is taken as the file of the same name in the folder, so the commit is still
// rolled back whole.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

class FolderVfs {
public:
    // The layer of the folder (an absolute path), shared by every connection of it while one lives.
    static std::shared_ptr<FolderVfs> Of(const std::string& folder);
    ~FolderVfs();
    FolderVfs(const FolderVfs&) = delete;
    FolderVfs& operator=(const FolderVfs&) = delete;

    const char* Name() const; // for sqlite3_open_v2

    struct Layer;

private:
    explicit FolderVfs(std::unique_ptr<Layer> layer);
    std::unique_ptr<Layer> layer_;
};

// A super-journal of a connection's private main file (_commit.db, _commit1.db …): its name with "-mj"
// and a random suffix.
bool IsSuperJournal(std::string_view fileName);
// Whether another connection holds the write lock of the file that `db` reads as `schema` (a journal
// beside it is then that writer's); taken as held when it cannot be asked.
bool WriteLockHeld(sqlite3* db, const char* schema);
// Whether a journal's header is written: only such a journal is ever played back.
bool JournalHeaderWritten(const std::string& journal);
