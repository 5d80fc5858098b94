// The shipped table files of a new installation, made from the table definitions.
#pragma once

#include <string>

// Makes every shipped table file in folder that is not there yet, with the rows a new installation
// starts with; a file already there is left as it is. Throws on failure, leaving no half-made file.
void MakeShippedTables(const std::string& folder);
