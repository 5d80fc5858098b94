// Files of a file-system layer over another one (SQLite's VFS): the layer's own handle first, the real
// layer's file right behind it.
#pragma once

#include <sqlite3.h>

struct LayeredFile {
    sqlite3_file base;
    sqlite3_file* real;
};

inline sqlite3_file* RealFile(sqlite3_file* file) {
    return reinterpret_cast<LayeredFile*>(file)->real;
}

// Methods that pass every call on to the real file; a layer copies them and replaces what it changes.
const sqlite3_io_methods& PassingMethods();
