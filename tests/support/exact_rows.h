// The rows of a table file exactly as the file holds them, to tell whether anything stored changed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/schema.h"

// A value as SQL's quote() gives it, as plain text ("" for NULL).
inline std::string Unquoted(const std::string& quoted) {
    if (quoted == "NULL") return "";
    if (quoted.empty() || quoted[0] != '\'') return quoted;
    std::string text;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        text += quoted[i];
        if (quoted[i] == '\'') ++i;
    }
    return text;
}

// A stored row with each value exactly as the file holds it (its kind and all its digits, as quote() gives
// it): the whole row and by field.
struct ExactRow {
    std::string exact;
    std::map<std::string, std::string> quoted;
};

// Every row of a table file by row id.
inline std::map<long long, ExactRow> ExactRowsById(const char* file) {
    TDatabase& db = TDatabase::ForDirectory("");
    const std::string path = db.FindFile(file);
    const std::vector<FieldDef>& fields = db.Definition(path).fields;
    std::string columns = "rowid";
    for (const FieldDef& field : fields)
        columns += ", quote(" + QuoteName(field.name) + ")";
    TStatement rows(db, "SELECT " + columns + " FROM " + db.QualifiedTable(path), {path});
    std::map<long long, ExactRow> read;
    while (rows.Step()) {
        ExactRow& row = read[rows.Int(0)];
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string quoted = rows.Column(int(1 + i)).Text();
            row.exact += (i ? "|" : "") + quoted;
            row.quoted[fields[i].name] = quoted;
        }
    }
    return read;
}

// Every row of a table file, in stored order: two reads compare equal only when no stored value changed.
inline std::vector<std::string> ExactRows(const char* file) {
    std::vector<std::string> read;
    for (const auto& [id, row] : ExactRowsById(file))
        read.push_back(row.exact);
    return read;
}
