// Placing a row between two others by the hidden order column.
#include "platform/db/row_order.h"

#include <algorithm>
#include <cmath>

#include "platform/db/database.h"
#include "platform/db/schema.h"

// The hidden REAL column that holds each row's place once a row has been inserted between two
// others.
const char* const kOrderColumn = "__order";

namespace {

// The row's order key: its order value, or its row id while it has none. It is 0 when no row has
// that id.
double KeyOf(TDatabase& db, const std::string& table, const std::string& path, long long rowid) {
    TStatement st(db, "SELECT coalesce(" + QuoteName(kOrderColumn) + ", rowid) FROM " + table + " WHERE rowid = ?",
                  {path});
    st.Bind(1, rowid);
    return st.Step() ? st.Column(0).Number() : 0;
}

// The largest key below `key`, or 0 when there is none, so a row put before the first one still
// gets a key between 0 and that first key.
double KeyBefore(TDatabase& db, const std::string& table, const std::string& path, double key) {
    std::string k = "coalesce(" + QuoteName(kOrderColumn) + ", rowid)";
    TStatement st(db, "SELECT coalesce(max(" + k + "), 0) FROM " + table + " WHERE " + k + " < ?", {path});
    st.Bind(1, key);
    st.Step();
    return st.Column(0).Number();
}

// Gives every row its position (1, 2, ...) as order value. Positions never exceed the largest row id,
// so rows appended later still sort last.
void Renumber(TDatabase& db, const std::string& table, const std::string& path) {
    // All ids are read in the present order before any update, so the rewritten values never
    // change the order the SELECT walks. Equal keys fall back to row id order.
    std::vector<long long> ids;
    {
        TStatement st(db, "SELECT rowid FROM " + table + " ORDER BY " + OrderKey(db, path) + ", rowid", {path});
        while (st.Step())
            ids.push_back(st.Column(0).Int());
    }
    TStatement st(db, "UPDATE " + table + " SET " + QuoteName(kOrderColumn) + " = ? WHERE rowid = ?", {path});
    for (size_t i = 0; i < ids.size(); ++i) {
        // Positions are 1, 2, ..., so neighbours end up one apart and there is room for a midpoint
        // again.
        st.Bind(1, static_cast<double>(i + 1));
        st.Bind(2, ids[i]);
        st.Step();
        st.Reset();
    }
}

} // namespace

std::string OrderKey(TDatabase& db, const std::string& path) {
    return db.HasOrderColumn(path) ? "coalesce(" + QuoteName(kOrderColumn) + ", rowid)" : "rowid";
}

long long InsertRow(TDatabase& db, const std::string& path, const std::vector<std::string>& columns,
                    const std::vector<Variant>& values, long long before) {
    std::string table = db.QualifiedTable(path);
    TWriteBatch batch(db);
    std::string names, marks;
    for (const auto& c : columns) {
        names += (names.empty() ? "" : ", ") + c;
        marks += marks.empty() ? "?" : ", ?";
    }
    std::vector<Variant> all = values;
    if (before) {
        if (!db.HasOrderColumn(path))
            db.Execute("ALTER TABLE " + table + " ADD COLUMN " + QuoteName(kOrderColumn) + " REAL", {}, {path});
        // For example, if `before` has key 3 and the row before it has key 2, the new key is 2.5.
        double high = KeyOf(db, table, path, before), low = KeyBefore(db, table, path, high);
        double key = low + (high - low) / 2;
        // Once the keys are too close for a double to hold a value between them, the midpoint
        // equals low or high. The keys are then renumbered and the midpoint is taken again.
        if (!(key > low && key < high)) { // no room left between the two
            Renumber(db, table, path);
            high = KeyOf(db, table, path, before);
            low = KeyBefore(db, table, path, high);
            key = low + (high - low) / 2;
        }
        // The order value is the last column and the last value, so its mark matches its place.
        names += (names.empty() ? "" : ", ") + QuoteName(kOrderColumn);
        marks += marks.empty() ? "?" : ", ?";
        all.emplace_back(key);
    }
    // Without `before`, no order value is written and the row stands at its row id, at the end.
    db.Execute("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", all, {path},
               StatementUse::Reused);
    return db.LastInsertRowid();
}
