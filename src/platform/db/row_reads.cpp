// Reading rows of a table file by their row ids.
#include "platform/db/row_reads.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <new>

#include "platform/db/column_values.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/value_ref.h"
#include "platform/db/variant.h"

namespace {

constexpr const char* kRowIdList = "row id list"; // the type of the list a gathering statement is given

// tavo_take_row_id(list, rowid): an aggregate adding each row id to the list bound as its first argument.
// Per row, SQLite calls it without handing the row back to be asked for its id and without a count of
// its own beside it.
void TakeRowId(sqlite3_context* context, int, sqlite3_value** argv) {
    try {
        if (auto* ids = static_cast<std::vector<long long>*>(sqlite3_value_pointer(argv[0], kRowIdList)))
            ids->push_back(sqlite3_value_int64(argv[1]));
    } catch (const std::bad_alloc&) { // never through SQLite's frames
        sqlite3_result_error_nomem(context);
    }
}

void NoResult(sqlite3_context*) {}

// Reads the columns in select (", a, b", after the row id) of the file's rows with these ids; row(i,
// statement) for each found ids[i], the statement's column 0 being the row id. Rows close together in
// the file are read as one range, scattered ones by their ids. The rows come in row id order, matched
// against the ids sorted so; a range ends at the first row beyond the highest id.
template <class Row>
void ReadRowsById(TDatabase& db, const std::string& path, const std::vector<long long>& ids,
                  const std::string& select, const Row& row) {
    if (ids.empty()) return;
    std::vector<size_t> order(ids.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto byId = [&](size_t a, size_t b) { return ids[a] < ids[b]; };
    if (!std::is_sorted(order.begin(), order.end(), byId)) std::sort(order.begin(), order.end(), byId);
    const long long low = ids[order.front()], high = ids[order.back()];
    // Unsigned: ids at both ends of their range are further apart than a signed number holds.
    const bool range = static_cast<unsigned long long>(high) - static_cast<unsigned long long>(low) <
                       4 * static_cast<unsigned long long>(ids.size());
    std::string where = range ? "rowid >= ?" : "rowid IN (?";
    if (!range) {
        for (size_t i = 1; i < ids.size(); ++i)
            where += ", ?";
        where += ")";
    }
    TStatement st(db, "SELECT rowid" + select + " FROM " + db.QualifiedTable(path) + " WHERE " + where,
                  {path}, StatementUse::Reused);
    if (range) {
        st.Bind(1, low);
    } else {
        for (size_t i = 0; i < order.size(); ++i)
            st.Bind(static_cast<int>(i + 1), ids[order[i]]);
    }
    auto next = order.begin();
    while (st.Step()) {
        long long id = st.Int(0);
        while (next != order.end() && ids[*next] < id)
            ++next;
        if (next == order.end()) break;
        if (ids[*next] == id) row(*next, st);
    }
}

std::string SelectOf(const std::vector<std::string>& names) {
    std::string select;
    for (const auto& name : names)
        select += ", " + (name.empty() ? std::string("NULL") : QuoteName(name));
    return select;
}

} // namespace

void ReadRecordsById(TDatabase& db, const std::string& path, const std::vector<std::string>& names,
                     const std::vector<TRecord*>& records) {
    std::vector<long long> ids;
    for (const TRecord* r : records)
        ids.push_back(r->rowid);
    ReadRowsById(db, path, ids, SelectOf(names), [&](size_t i, const TStatement& st) {
        auto& values = records[i]->values;
        values.clear();
        for (size_t c = 0; c < names.size(); ++c)
            values.push_back(st.Column(static_cast<int>(c + 1)));
    });
}

void ReadColumnsById(TDatabase& db, const std::string& path, const std::vector<std::string>& names,
                     const std::vector<long long>& ids, std::vector<TColumnValues>& values) {
    ReadRowsById(db, path, ids, SelectOf(names), [&](size_t i, const TStatement& st) {
        for (size_t k = 0; k < names.size(); ++k)
            values[k].Set(static_cast<int>(i),
                          ValueRef(sqlite3_column_value(st.Handle(), static_cast<int>(k + 1))));
    });
}

// One step of one statement: SQLite's scan of the table calls back for each row, in row id order (the
// table itself, not an index), instead of handing each row back to be asked for its id.
std::vector<long long> ReadEveryRowId(TDatabase& db, const std::string& path) {
    std::vector<long long> ids;
    TStatement st(db, RowIdGathering(db.QualifiedTable(path), false), {path}, StatementUse::Reused);
    BindRowIdList(st.Handle(), &ids);
    st.Step();
    BindRowIdList(st.Handle(), nullptr); // the kept statement holds no pointer to the list
    return ids;
}

// From the row after `after` on: the rest in one step as above, or the first `limit` of them by a scan
// that ends there.
std::vector<long long> ReadRowIdsAfter(TDatabase& db, const std::string& path, std::optional<long long> after,
                                       size_t limit) {
    if (limit == 0 && !after) return ReadEveryRowId(db, path);
    if (after == std::numeric_limits<long long>::max()) return {};
    const std::string table = db.QualifiedTable(path);
    const std::string sql =
        limit == 0 ? RowIdGathering(table, true)
                   : "SELECT tavo_take_row_id(?1, id) FROM (SELECT rowid AS id FROM " + table +
                         " NOT INDEXED WHERE rowid >= ?2 ORDER BY rowid LIMIT ?3)";
    std::vector<long long> ids;
    TStatement st(db, sql, {path}, StatementUse::Reused);
    BindRowIdList(st.Handle(), &ids);
    st.Bind(2, after ? *after + 1 : std::numeric_limits<long long>::min());
    st.Bind(3, limit == 0 ? std::numeric_limits<long long>::max() : static_cast<long long>(limit));
    st.Step();
    BindRowIdList(st.Handle(), nullptr);
    return ids;
}

std::string RowIdGathering(const std::string& table, bool range) {
    return "SELECT tavo_take_row_id(?1, rowid) FROM " + table + " NOT INDEXED" +
           (range ? " WHERE rowid BETWEEN ?2 AND ?3" : "");
}

void BindRowIdList(sqlite3_stmt* statement, std::vector<long long>* ids) {
    if (ids)
        sqlite3_bind_pointer(statement, 1, ids, kRowIdList, nullptr);
    else
        sqlite3_bind_null(statement, 1);
}

void AddRowIdGathering(sqlite3* db) {
    sqlite3_create_function_v2(db, "tavo_take_row_id", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr,
                               TakeRowId, NoResult, nullptr);
}
