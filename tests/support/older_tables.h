// Table files as an older version of the program made them: the shipped definition less the columns
// added later, filled with a few rows.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/sys/text.h"

inline TableDef OlderShape(const TableDef& current, const std::vector<std::string>& missing) {
    TableDef def = current;
    std::erase_if(def.fields, [&](const FieldDef& f) {
        return std::any_of(missing.begin(), missing.end(),
                           [&](const std::string& m) { return SameText(m, f.name); });
    });
    return def;
}

// Makes the older file in `folder` (replacing any there) and appends the rows, each given as field texts.
inline void MakeOlderTable(const std::string& folder, const TableDef& current,
                           const std::vector<std::string>& missing,
                           const std::vector<std::map<std::string, std::string>>& rows) {
    const TableDef def = OlderShape(current, missing);
    CreateTable(def, folder + "/" + def.name);
    TTable table;
    table.SetDatabaseName(folder);
    table.SetTableName(def.name);
    table.Open();
    for (const auto& row : rows) {
        table.Append();
        for (const auto& [field, text] : row)
            table.FieldByName(field)->SetAsString(text);
        table.Post();
    }
}
