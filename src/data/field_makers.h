// Short makers for the column lists of the table definitions.
#pragma once

#include "platform/db/table_def.h"

inline FieldDef Alpha(const char* name, int size) {
    return {name, TFieldType::ftString, size};
}
inline FieldDef Number(const char* name) {
    return {name, TFieldType::ftFloat, 0};
}
inline FieldDef Integer(const char* name) {
    return {name, TFieldType::ftInteger, 0};
}
inline FieldDef Date(const char* name) {
    return {name, TFieldType::ftDate, 0};
}
