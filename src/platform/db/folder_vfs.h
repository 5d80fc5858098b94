// The file-system layer of a folder's connections: SQLite's default layer, except that the files inside
// the folder are named relative to it. A journal names the joint commit's super-journal by that name, and
// the super-journal its journals, so a commit cut short is rolled back whole wherever the folder has gone
// since. The relative names are taken against the folder again when a file is opened, tested or deleted.
#pragma once

#include <memory>
#include <string>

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
