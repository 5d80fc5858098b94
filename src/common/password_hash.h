// Salted Argon2id password hashes in their standard encoded text form ("$argon2id$v=19$m=..."), and the
// cryptographic random numbers that new passwords are drawn from.
#pragma once

#include <string>

bool IsPasswordHash(const std::string& stored);
// A new random salt on every call. Exception when the hash cannot be computed (out of memory).
std::string HashPassword(const std::string& password);
// False for a malformed hash as for a wrong password.
bool VerifyPasswordHash(const std::string& password, const std::string& hash);
// A whole number from 0 to bound - 1, uniformly from the system's cryptographic source.
unsigned SecureRandomBelow(unsigned bound);
