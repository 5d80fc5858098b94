// Row ids read ahead. While the windows are made, the ids that the opens of the largest files will read
// are read on threads of their own, each over a read-only connection of its own (a read of every row of a
// large file in ranges of ids side by side); an open that asks for the same rows takes them instead of
// reading them, as long as nothing has written the file since.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/db/variant.h"

class TDatabase;
class TTable;

class TRowIdPrefetch {
public:
    TRowIdPrefetch() = default;
    ~TRowIdPrefetch(); // waits for the reads still going; what no open took is dropped
    TRowIdPrefetch(const TRowIdPrefetch&) = delete;
    TRowIdPrefetch& operator=(const TRowIdPrefetch&) = delete;

    // Starts reading the ids an open of this closed table would read. Nothing is read ahead where C++
    // judges the rows; a table that cannot be read ahead is opened as ever.
    void Add(TTable& table);
    // Until every read started has ended.
    void Wait();
};

// The ids read ahead by this statement from the file, waited for, when nothing can have changed them
// since: no write through the connection and none by another program. Each is taken once.
std::optional<std::vector<long long>> TakePrefetchedRowIds(TDatabase& db, const std::string& path,
                                                           const std::string& sql,
                                                           const std::vector<Variant>& values);
