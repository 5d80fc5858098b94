// Salted Argon2id password hashes in their standard encoded text form ("$argon2id$v=19$m=...").
#pragma once

#include <string>

bool IsPasswordHash(const std::string& stored);
// A new random salt on every call. Exception when the hash cannot be computed (out of memory).
std::string HashPassword(const std::string& password);
// False for a malformed hash as for a wrong password.
bool VerifyPasswordHash(const std::string& password, const std::string& hash);
