// A value of a statement's current row as SQLite holds it, read without a copy. Inline, so a reader of
// many rows (a walk's block) types each value in one step.
#pragma once

#include <sqlite3.h>

#include <string_view>

#include "platform/db/variant.h"

// Valid until the statement steps or resets. A connection is never shared between threads, so the
// value it hands out is read directly.
inline VariantRef ValueRef(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return VariantRef(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return VariantRef(sqlite3_value_double(v));
    case SQLITE_NULL:
        return VariantRef();
    default: {
        auto text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return VariantRef(std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(v))));
    }
    }
}
