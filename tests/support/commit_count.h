// Counts the commits a connection makes while the counter lives (the tests of one commit per command).
#pragma once

#include <sqlite3.h>

#include "platform/db/database.h"

class CommitCount {
public:
    explicit CommitCount(TDatabase& db) : db_(db) { sqlite3_commit_hook(db_.Handle(), &Counted, this); }
    ~CommitCount() { sqlite3_commit_hook(db_.Handle(), nullptr, nullptr); }
    CommitCount(const CommitCount&) = delete;
    CommitCount& operator=(const CommitCount&) = delete;

    int Commits() const { return commits_; }

private:
    static int Counted(void* self) {
        ++static_cast<CommitCount*>(self)->commits_;
        return 0; // the commit goes ahead
    }
    TDatabase& db_;
    int commits_ = 0;
};
