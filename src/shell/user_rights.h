// The three rights of the users table and what they unlock.
#pragma once

#include <string>

inline constexpr const char* kAdminRight = "系统管理";
inline constexpr const char* kEditRight = "编辑";
inline constexpr const char* kViewRight = "查看"; // the least right, which a new user starts with

// The change locks stay on unless the right allows changes: a right that is empty or none of the three
// (never given on purpose) counts as 查看.
inline bool LocksOn(const std::string& right) {
    return right != kAdminRight && right != kEditRight;
}
