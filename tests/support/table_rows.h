// Rows written into and read back from a table file of the current folder, by field name.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/table.h"

inline void AddRow(const char* file, const std::vector<std::pair<const char*, Variant>>& values) {
    TTable table;
    table.SetTableName(file);
    table.Open();
    table.Append();
    for (const auto& [field, value] : values)
        table.FieldByName(field)->SetValue(value);
    table.Post();
}

// The first row whose field holds the value, as field texts; empty when there is none.
inline std::map<std::string, std::string> StoredRow(const char* file, const char* field,
                                                    const std::string& value) {
    TTable table;
    table.SetTableName(file);
    table.Open();
    std::map<std::string, std::string> row;
    if (!table.Locate(field, {Variant(value)})) return row;
    for (int i = 0; i < table.FieldCount(); ++i)
        row[table.Fields(i)->FieldName()] = table.Fields(i)->AsString();
    return row;
}

inline int StoredRowCount(const char* file) {
    TTable table;
    table.SetTableName(file);
    table.Open();
    return table.RecordCount();
}
