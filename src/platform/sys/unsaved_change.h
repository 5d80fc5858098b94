// What the user reads when a change could not be written to a file (a table file, the settings file),
// by its cause; the file is named as the user sees it in the program folder.
#pragma once

#include <string>

std::string DiskFullText(const std::string& file);
// The system's reason of a failed write, in the user's words ("磁盘空间不足" for a full disk).
std::string WriteFailureReason(int error);
std::string ReadOnlyText(const std::string& file);
// By the system's error number of the failed write (ENOSPC, EROFS, EACCES, ...).
std::string UnsavedChangeText(const std::string& file, int error);
