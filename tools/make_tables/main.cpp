// make_tables: lays the shipped table files into the program folder, made from the table definitions.
// Usage: make_tables <folder>. A table file already there is left as it is, so data entered in a
// program folder survives a rebuild.
#include <iostream>

#include "data/ship_tables.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_tables <folder>\n";
        return 2;
    }
    try {
        MakeShippedTables(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "make_tables: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
