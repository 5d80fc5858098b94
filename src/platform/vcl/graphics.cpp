// Fonts and pictures.
#include "platform/vcl/graphics.h"

#include <filesystem>

#include "platform/sys/jpeg.h"
#include "platform/sys/text.h"

// Copies all four values and then fires the change notice once, even when nothing differs;
// onChange_ is not copied, so the notice still goes to this font's own owner.
TFont& TFont::operator=(const TFont& other) {
    name_ = other.name_;
    size_ = other.size_;
    color_ = other.color_;
    style_ = other.style_;
    Changed();
    return *this;
}

void TFont::SetName(const std::string& value) {
    // Each setter returns early on an equal value, so setting the current value raises no change
    // notice.
    if (name_ == value) return;
    name_ = value;
    Changed();
}

void TFont::SetSize(int value) {
    if (size_ == value) return;
    size_ = value;
    Changed();
}

void TFont::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    Changed();
}

void TFont::SetStyle(TFontStyles value) {
    if (style_ == value) return;
    style_ = value;
    Changed();
}

void TFont::Changed() {
    if (onChange_) onChange_();
}

void TPicture::LoadFromFile(const std::string& fileName) {
    if (!std::filesystem::is_regular_file(fileName))
        throw EInvalidGraphic("Cannot open file \"" + fileName + "\"");
    std::string extension = LowerCase(std::filesystem::path(fileName).extension().string());
    // The size is reset first because only JPEG files are decoded for it: any other extension is
    // stored by name with 0 by 0.
    width_ = height_ = 0;
    if (extension == ".jpg" || extension == ".jpeg") {
        RgbImage image = DecodeJpegFile(fileName);
        width_ = image.width;
        height_ = image.height;
    }
    fileName_ = fileName;
    if (onChange_) onChange_();
}

void TPicture::Clear() {
    fileName_.clear();
    width_ = height_ = 0;
    if (onChange_) onChange_();
}
