// JPEG pictures decoded to plain RGB pixels for the picture control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // rows top to bottom, 3 bytes (R, G, B) per pixel
};

RgbImage DecodeJpegFile(const std::string& path); // Exception naming the file when it is not a readable JPEG
