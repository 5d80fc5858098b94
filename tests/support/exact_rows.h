// The rows of a table file exactly as the file holds them, to tell whether anything stored changed.
#pragma once

#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/schema.h"

// Every row of a table file with each value exactly as the file holds it (its kind and all its digits),
// in stored order: two reads compare equal only when no stored value changed.
inline std::vector<std::string> ExactRows(const char* file) {
    TDatabase& db = TDatabase::ForDirectory("");
    const std::string path = db.FindFile(file);
    std::string values;
    for (const FieldDef& field : db.Definition(path).fields)
        values += (values.empty() ? "quote(" : " || '|' || quote(") + QuoteName(field.name) + ")";
    TStatement rows(db, "SELECT " + values + " FROM " + db.QualifiedTable(path) + " ORDER BY rowid", {path});
    std::vector<std::string> read;
    while (rows.Step())
        read.push_back(rows.Column(0).Text());
    return read;
}
