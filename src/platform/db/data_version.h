// SQLite's count of other connections' commits to an attached file (its data version), asked of SQLite only
// when the file's version bytes changed since it last answered: asking takes a read transaction of the
// file, with its locks and file checks, where reading the bytes is one read.
#pragma once

#include <string>

class TDatabase;

// Equal at two times when no other connection or program committed to the file between them.
long long DataVersion(TDatabase& db, const std::string& path);
// What is known of an attachment's data version goes with it: as it is detached, or (alias "") as the
// connection closes.
void ForgetDataVersions(const TDatabase& db, const std::string& alias = "");
