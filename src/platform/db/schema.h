// Table definitions in SQLite terms: the declared column types that carry the field types, and the
// creation of a table file from a definition.
#pragma once

#include <string>

#include "platform/db/table_def.h"

// Declared SQLite type of a field ("VARCHAR(20)", "FLOAT", "DATE", …) and back. The back mapping also
// reads the types that "alter table … add" statements name (float, integer, varchar (8)).
std::string DeclaredType(const FieldDef& field);
FieldDef FieldFromDeclared(const std::string& name, const std::string& declared);
// Column clause with the storage rules: alpha NOT NULL DEFAULT '' and the GBK collation.
std::string ColumnSql(const FieldDef& field);
std::string QuoteName(const std::string& name);
// The statement that makes the index on the table in the schema given; named table_indexname.
std::string CreateIndexSql(const IndexDef& index, const std::string& table, const std::string& schema);

// Makes the table file at filePath (replacing any file there), empty, with one table named by the
// file's base name.
void CreateTable(const TableDef& def, const std::string& filePath);
// The same without detaching the file it replaces: a connection that has it attached keeps the old
// file until it next looks at the file (a file replaced under it is noticed then).
void WriteTableFile(const TableDef& def, const std::string& filePath);
