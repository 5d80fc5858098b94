// Declared column types and the creation of table files from definitions.
#include "platform/db/schema.h"

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/storage.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"
#include "platform/sys/unsaved_change.h"

// Doubles each double quote inside the name, so a"b becomes "a""b".
std::string QuoteName(const std::string& name) {
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The declared type text that FieldFromDeclared maps back to the same type and size. For example,
// a size-10 string gives VARCHAR(10), which reads back as ftString with size 10.
std::string DeclaredType(const FieldDef& field) {
    switch (field.type) {
    case TFieldType::ftString:
        return field.size > 0 ? "VARCHAR(" + std::to_string(field.size) + ")" : "VARCHAR";
    case TFieldType::ftFloat:
        return "FLOAT";
    case TFieldType::ftCurrency:
        return "MONEY REAL";
    case TFieldType::ftSmallint:
        return "SMALLINT";
    case TFieldType::ftInteger:
        return "INTEGER";
    case TFieldType::ftDate:
        return "DATE";
    case TFieldType::ftTime:
        return "TIME";
    case TFieldType::ftDateTime:
        return "TIMESTAMP";
    case TFieldType::ftBoolean:
        return "BOOLEAN";
    case TFieldType::ftMemo:
        return "TEXT";
    case TFieldType::ftAutoInc:
        return "AUTOINC INTEGER";
    }
    // Reached only for a type value outside the listed cases.
    return "VARCHAR";
}

FieldDef FieldFromDeclared(const std::string& name, const std::string& declared) {
    std::string d = UpperCase(declared);
    auto has = [&](const char* s) { return d.find(s) != std::string::npos; };
    // Any declared type that no test below matches reads as a string of size 0.
    FieldDef f{name, TFieldType::ftString, 0};
    // The order of the tests matters. AUTOINC INTEGER and SMALLINT also contain INT, and MONEY
    // REAL contains REAL. TIMESTAMP and DATETIME contain DATE or TIME, so they are tested before
    // those.
    if (has("AUTOINC"))
        f.type = TFieldType::ftAutoInc;
    else if (has("MONEY") || has("CURRENCY"))
        f.type = TFieldType::ftCurrency;
    else if (has("CHAR")) {
        // The size is the number after the first '(' (VARCHAR(40) gives 40). It is 0 when there
        // are no digits or no parenthesis.
        size_t p = d.find('(');
        if (p != std::string::npos) f.size = std::atoi(d.c_str() + p + 1);
    } else if (has("TEXT") || has("MEMO") || has("CLOB"))
        f.type = TFieldType::ftMemo;
    else if (has("SMALLINT") || has("SHORT"))
        f.type = TFieldType::ftSmallint;
    else if (has("TIMESTAMP") || has("DATETIME"))
        f.type = TFieldType::ftDateTime;
    else if (has("DATE"))
        f.type = TFieldType::ftDate;
    else if (has("TIME"))
        f.type = TFieldType::ftTime;
    else if (has("BOOL") || has("LOGICAL"))
        f.type = TFieldType::ftBoolean;
    else if (has("INT"))
        f.type = TFieldType::ftInteger;
    else if (has("REAL") || has("FLOA") || has("DOUB") || has("NUM") || has("DEC"))
        f.type = TFieldType::ftFloat;
    return f;
}

std::string ColumnSql(const FieldDef& field) {
    std::string sql = QuoteName(field.name) + " " + DeclaredType(field);
    // Columns that IsTextType accepts get an empty-string default instead of null and are compared
    // with the GBK collation.
    if (IsTextType(field.type)) sql += " NOT NULL DEFAULT '' COLLATE GBK";
    return sql;
}

static std::string NameList(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ",") + QuoteName(n);
    return out;
}

// The index name is the table name, an underscore and the index name, and it is qualified by the
// schema. The table after ON is left unqualified because SQLite takes it from the index's own
// schema.
std::string CreateIndexSql(const IndexDef& index, const std::string& table, const std::string& schema) {
    return std::string(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + schema + "." +
           QuoteName(table + "_" + index.name) + " ON " + QuoteName(table) + " (" + NameList(index.fields) +
           ")";
}

// The statements that make the table and its indexes in the schema given.
static std::vector<std::string> CreateStatements(const TableDef& def, const std::string& table,
                                                 const std::string& schema) {
    // For example: CREATE TABLE newfile."T" ("A" VARCHAR(10) NOT NULL DEFAULT '' COLLATE GBK,
    // PRIMARY KEY ("A")).
    std::string sql = "CREATE TABLE " + schema + "." + QuoteName(table) + " (";
    for (size_t i = 0; i < def.fields.size(); ++i)
        sql += (i ? ", " : "") + ColumnSql(def.fields[i]);
    if (!def.primaryKey.empty()) sql += ", PRIMARY KEY (" + NameList(def.primaryKey) + ")";
    std::vector<std::string> statements{sql + ")"};
    for (const auto& index : def.indexes)
        statements.push_back(CreateIndexSql(index, table, schema));
    return statements;
}

namespace {

// A table file made anew; the old one is detached first or left to its connection to notice.
void MakeTableFile(const TableDef& def, const std::string& filePath, bool detachOld) {
    namespace fs = std::filesystem;
    // Made absolute so that the parent path is the file's directory even for a bare file name.
    fs::path path = fs::absolute(filePath);
    TDatabase& db = TDatabase::ForDirectory(path.parent_path().string());
    // The file the directory's connection already knows by this name, or empty when there is none.
    // It may be a path other than `path`.
    std::string old = db.FindFile(path.filename().string());
    if (detachOld && !old.empty()) db.Detach(old);
    // Built beside the old file and renamed over it, so a failure leaves the old file as it was.
    fs::path temp = path;
    temp += ".new";
    // Removes a .new file left by an earlier build, so the ATTACH starts an empty file.
    fs::remove(temp);
    {
        const std::vector<std::string> made{path.string()}; // what a failure names
        // A separate connection builds the new file, so the directory's connection and its
        // attachments stay untouched.
        TDatabase scratch(path.parent_path().string());
        scratch.Execute("ATTACH ? AS newfile", {temp.string()}, made);
        // The table and its indexes are committed in one transaction.
        scratch.Execute("BEGIN", {}, made);
        for (const auto& sql : CreateStatements(def, TDatabase::TableNameOf(path.string()), "newfile"))
            scratch.Execute(sql, {}, made);
        scratch.Execute("COMMIT", {}, made);
        // The new file is detached before the rename, and the scratch connection is closed when
        // the block ends.
        scratch.Execute("DETACH newfile", {}, made);
    }
    std::error_code ec;
    // An old file under another path is removed, because the new file takes `path`'s name.
    if (!old.empty() && old != path.string()) {
        FileStep();
        fs::remove(old, ec);
    }
    FileStep();
    // The rename replaces any file already at `path`. The error code is checked below instead of
    // being thrown.
    fs::rename(temp, path, ec);
    if (ec) {
        const std::string file = path.filename().string();
        // No space and an exceeded quota are reported as a full disk, and any other error as a
        // file error.
        const bool full = ec.value() == ENOSPC || ec.value() == EDQUOT;
        throw EDatabaseError(UnsavedChangeText(file, ec.value()),
                             full ? DbFailure::DiskFull : DbFailure::FileError, file);
    }
    db.Touch(path.string());
}

} // namespace

// Detaches the old file before building the new one.
void CreateTable(const TableDef& def, const std::string& filePath) {
    MakeTableFile(def, filePath, true);
}

// Leaves the old file attached, for its connection to notice the change.
void WriteTableFile(const TableDef& def, const std::string& filePath) {
    MakeTableFile(def, filePath, false);
}
