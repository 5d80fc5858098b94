// Password hashing through libsodium's crypto_pwhash_str (Argon2id, interactive limits) and its random
// source.
#include "common/password_hash.h"

#include <sodium.h>

#include "platform/sys/exception.h"

namespace {
const char kPrefix[] = "$argon2id$";
// Typed passwords have at most 12 characters; a value that short is one of them even with the prefix.
const size_t kLongestTypedPassword = 12;

void InitSodium() {
    static const int result = sodium_init();
    if (result < 0) throw Exception("密码库无法初始化");
}
} // namespace

bool IsPasswordHash(const std::string& stored) {
    return stored.size() > kLongestTypedPassword && stored.rfind(kPrefix, 0) == 0;
}

std::string HashPassword(const std::string& password) {
    InitSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Exception("密码无法保存：内存不足");
    return out;
}

bool VerifyPasswordHash(const std::string& password, const std::string& hash) {
    InitSodium();
    if (!IsPasswordHash(hash)) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

unsigned SecureRandomBelow(unsigned bound) {
    InitSodium();
    return randombytes_uniform(bound);
}
