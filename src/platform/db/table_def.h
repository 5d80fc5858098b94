// Table definitions as data: the columns, key and indexes of one table file.
// CreateTable builds a file from them; the schema upgrade compares files against them.
#pragma once

#include <string>
#include <vector>

enum class TFieldType {
    ftString,   // alpha; Size = length in GBK bytes
    ftFloat,    // number
    ftCurrency, // money
    ftSmallint, // short
    ftInteger,  // long integer
    ftDate,
    ftTime,
    ftDateTime, // timestamp
    ftBoolean,  // logical
    ftMemo,
    ftAutoInc,
};

struct FieldDef {
    std::string name;
    TFieldType type = TFieldType::ftString;
    int size = 0;         // alpha only; 0 = unlimited
    bool notNull = false; // as the file declares it; a file of another program may hold nulls anywhere
};

struct IndexDef {
    std::string name;
    std::vector<std::string> fields;
    bool unique = false;
};

struct TableDef {
    std::string name; // file name as the system names it, e.g. "tavo21.DB"
    std::vector<FieldDef> fields;
    std::vector<std::string> primaryKey; // empty = key-less (rows kept in insertion order)
    std::vector<IndexDef> indexes;       // secondary indexes
};
