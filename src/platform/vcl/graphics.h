// Colours, fonts and pictures as the controls hold them.
#pragma once

#include <functional>
#include <string>

#include "platform/sys/exception.h"

// A 24-bit colour, 0x00BBGGRR, as the platform stores it (15263976 is a light grey).
using TColor = int;
enum : TColor {
    clBlack = 0x000000,
    clMaroon = 0x000080,
    clGreen = 0x008000,
    clNavy = 0x800000,
    clRed = 0x0000FF,
    clBlue = 0xFF0000,
    clYellow = 0x00FFFF,
    clWhite = 0xFFFFFF,
    clGray = 0x808080,
    clSilver = 0xC0C0C0,
    clMoneyGreen = 0xC0DCC0,
    clSkyBlue = 0xF0CAA6,
    clInfoBk = 0xE1FFFF,
    clBtnFace = 0xF0F0F0,
    clBtnHighlight = 0xFFFFFF,
    clWindow = 0xFFFFFF,
    clWindowText = 0x000000,
};

// The pixel height of a face at a size in points, at 96 pixels per inch: the whole pixels a face is drawn
// on (9 points: 12 pixels, 10 points: 13).
constexpr int PixelHeight(int points) {
    return (points * 4 + 1) / 3;
}

enum : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

class TFont {
public:
    explicit TFont(std::function<void()> onChange = {}) : onChange_(std::move(onChange)) {}
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont& other); // copies the values, keeps the owner's notice

    const std::string& Name() const { return name_; }
    void SetName(const std::string& value);
    int Size() const { return size_; }
    void SetSize(int value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles value);

private:
    void Changed();

    std::string name_ = "宋体";
    int size_ = 9;
    TColor color_ = clWindowText;
    TFontStyles style_ = 0;
    std::function<void()> onChange_;
};

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// A picture loaded from a file. JPEG files are decoded for their size; other files are kept by name.
class TPicture {
public:
    explicit TPicture(std::function<void()> onChange = {}) : onChange_(std::move(onChange)) {}
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // EInvalidGraphic when the file is missing; a damaged JPEG fails with the decoder's exception.
    void LoadFromFile(const std::string& fileName);
    void Clear();
    const std::string& FileName() const { return fileName_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return fileName_.empty(); }

private:
    std::string fileName_;
    int width_ = 0;
    int height_ = 0;
    std::function<void()> onChange_;
};
