// What the start tells about the data folder before its windows open.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TDatabase;

// The longest path of a folder whose files the engine can name, journals and super-journals included.
size_t LongestFolderPath();
// The names of the private file (kConnectionFileName, _commit1.db …) that files not the program's hold,
// when none was left for the data folder's connection `db` (the files of a batch then commit one by
// one); empty otherwise.
std::vector<std::string> ForeignPrivateFiles(const TDatabase& db);
