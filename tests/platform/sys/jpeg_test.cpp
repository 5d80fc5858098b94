// JPEG decoding of pictures made here with libjpeg's encoder: colour and grey pictures, and bad files.
#include "platform/sys/exception.h"
#include "platform/sys/jpeg.h"

#include "temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <jpeglib.h>

namespace {

// Writes a width x height picture whose left half is `left` and right half `right` (RGB or one grey byte).
void WriteJpeg(const std::string& path, int width, int height, std::vector<std::uint8_t> left,
               std::vector<std::uint8_t> right) {
    // The number of bytes in a colour sets the channels: 3 for RGB, 1 for grey.
    int components = static_cast<int>(left.size());
    std::vector<std::uint8_t> row;
    // One row serves every scanline. Pixels with x below width / 2 take the left colour, so at
    // width 32, x from 0 to 15 is left and 16 to 31 is right.
    for (int x = 0; x < width; ++x) {
        const auto& colour = x < width / 2 ? left : right;
        row.insert(row.end(), colour.begin(), colour.end());
    }
    // libjpeg requires this order: error manager, create, destination, then size and colour space
    // before jpeg_set_defaults, whose defaults depend on in_color_space.
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // An ASSERT inside a void helper leaves only the helper, not the calling test.
    ASSERT_NE(file, nullptr);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    // Quality 100 keeps colours near their input. ExpectPixel still allows 12 levels, and the
    // tests sample away from the colour boundary.
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        // jpeg_write_scanlines takes an array of row pointers; here it gets one row per call.
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

void ExpectPixel(const RgbImage& image, int x, int y, int r, int g, int b) {
    // Pixels are stored row by row with 3 bytes each, so (29,13) in a 32-wide image starts at
    // (13*32+29)*3 = 1335.
    const std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
    EXPECT_NEAR(p[0], r, 12) << x << "," << y;
    EXPECT_NEAR(p[1], g, 12) << x << "," << y;
    EXPECT_NEAR(p[2], b, 12) << x << "," << y;
}

TEST(Jpeg, DecodesColourPicture) {
    TempFolder folder;
    WriteJpeg(folder / "logo.jpg", 32, 16, {220, 20, 20}, {20, 20, 220});
    RgbImage image = DecodeJpegFile(folder / "logo.jpg");
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 16);
    ASSERT_EQ(image.pixels.size(), 32u * 16 * 3);
    ExpectPixel(image, 2, 2, 220, 20, 20);
    ExpectPixel(image, 29, 13, 20, 20, 220);
}

// A grey JPEG comes back as RGB with three equal channels.
TEST(Jpeg, DecodesGreyPictureToRgb) {
    TempFolder folder;
    WriteJpeg(folder / "grey.jpg", 8, 8, {40}, {200});
    RgbImage image = DecodeJpegFile(folder / "grey.jpg");
    ASSERT_EQ(image.pixels.size(), 8u * 8 * 3);
    ExpectPixel(image, 0, 0, 40, 40, 40);
    ExpectPixel(image, 7, 7, 200, 200, 200);
}

// A file cut in half, plain text, an empty file and a missing file each throw an Exception whose
// message contains the full path.
TEST(Jpeg, BadFilesFailWithTheirName) {
    TempFolder folder;
    WriteJpeg(folder / "whole.jpg", 64, 64, {1, 2, 3}, {200, 100, 50});
    std::string whole = TempFolder::Read(folder / "whole.jpg");
    TempFolder::Write(folder / "cut.jpg", whole.substr(0, whole.size() / 2));
    TempFolder::Write(folder / "text.jpg", "not a picture");
    TempFolder::Write(folder / "empty.jpg", "");
    for (const char* name : {"cut.jpg", "text.jpg", "empty.jpg", "missing.jpg"}) {
        try {
            DecodeJpegFile(folder / name);
            ADD_FAILURE() << name;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(folder / name), std::string::npos) << e.Message();
        }
    }
}

} // namespace
