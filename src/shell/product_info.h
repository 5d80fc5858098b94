// What the About box tells of the product: values of the build, kept here only.
#pragma once

inline constexpr const char* kProductVersion = "版本 1.0";
inline constexpr const char* kMakerNotice = "本软件受著作权法保护，未经许可不得复制或传播。";
inline constexpr const char* kMakerAddress = "https://www.example.com/";
