// Draws the pictures of the start-up windows as JPEG files at build time: the splash's background, empty
// progress frame and progress bar, the login window's title strip and left picture, and the program's icon.
// Usage: make_pictures <output folder>
#include <cstdio> // before jpeglib.h, which needs FILE

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Picture {
    int width, height;
    std::vector<Rgb> pixels;
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
    Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool writeJpeg(const Picture& picture, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(picture.width) * 3);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb& p = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            row[x * 3] = static_cast<JSAMPLE>(std::lround(std::clamp(p.r, 0.0, 255.0)));
            row[x * 3 + 1] = static_cast<JSAMPLE>(std::lround(std::clamp(p.g, 0.0, 255.0)));
            row[x * 3 + 2] = static_cast<JSAMPLE>(std::lround(std::clamp(p.b, 0.0, 255.0)));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// Deep blue sky over a steel-grey ground line, with faint scaffold-like diagonals on the left.
Picture splashBackground() {
    Picture p(486, 288);
    const Rgb top{18, 52, 104}, middle{46, 112, 178}, ground{214, 222, 232};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            double t = static_cast<double>(y) / (p.height - 1);
            Rgb c = t < 0.78 ? mix(top, middle, t / 0.78) : mix(middle, ground, (t - 0.78) / 0.22 * 1.6);
            // soft light from the upper right
            double dx = (x - 420.0) / 486.0, dy = (y - 30.0) / 288.0;
            double glow = std::max(0.0, 0.35 - std::sqrt(dx * dx + dy * dy)) * 0.9;
            c = mix(c, Rgb{255, 255, 255}, glow);
            // scaffold lattice: thin verticals, horizontals and braces over the left third
            if (x < 200 && y > 60 && y < 224) {
                bool pole = x % 40 < 2, ledger = (y - 60) % 41 < 2;
                int u = (x + y) % 40;
                bool brace = u < 2 && ((x / 40) % 2 == 0);
                if (pole || ledger || brace) c = mix(c, Rgb{200, 215, 235}, 0.22 * (1.0 - x / 220.0));
            }
            // a thin highlight line where the sky meets the ground
            if (y == 224 || y == 225) c = mix(c, Rgb{255, 200, 90}, 0.7);
            p.at(x, y) = c;
        }
    return p;
}

// The empty progress frame: a sunken well with a dark rim.
Picture splashFrame() {
    Picture p(171, 19);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Rgb c = mix(Rgb{196, 204, 214}, Rgb{240, 243, 247}, static_cast<double>(y) / (p.height - 1));
            if (x == 0 || y == 0)
                c = Rgb{92, 104, 120};
            else if (x == p.width - 1 || y == p.height - 1)
                c = Rgb{250, 252, 255};
            else if (x == 1 || y == 1)
                c = Rgb{150, 160, 174};
            p.at(x, y) = c;
        }
    return p;
}

// The progress bar: a glossy green band, lighter at the top, with faint segment gaps.
Picture splashBar() {
    Picture p(171, 19);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            double t = static_cast<double>(y) / (p.height - 1);
            Rgb c = t < 0.45 ? mix(Rgb{170, 232, 150}, Rgb{78, 182, 64}, t / 0.45)
                             : mix(Rgb{60, 160, 48}, Rgb{34, 118, 30}, (t - 0.45) / 0.55);
            if (x % 10 == 9) c = mix(c, Rgb{20, 80, 20}, 0.25);
            if (y == 0 || y == p.height - 1) c = mix(c, Rgb{20, 70, 20}, 0.5);
            p.at(x, y) = c;
        }
    return p;
}

// The login window's title strip: dark to light blue from left to right, a light top edge.
Picture loginStrip() {
    Picture p(351, 19);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Rgb c = mix(Rgb{18, 52, 104}, Rgb{86, 146, 206}, static_cast<double>(x) / (p.width - 1));
            if (y == 0) c = mix(c, Rgb{255, 255, 255}, 0.35);
            p.at(x, y) = c;
        }
    return p;
}

// The login window's left picture: the splash's sky down to its ground, with the same light line.
Picture loginLeft() {
    Picture p(90, 213);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            double t = static_cast<double>(y) / (p.height - 1);
            Rgb c = t < 0.8 ? mix(Rgb{18, 52, 104}, Rgb{46, 112, 178}, t / 0.8)
                            : mix(Rgb{46, 112, 178}, Rgb{214, 222, 232}, (t - 0.8) / 0.2);
            if (y == 170 || y == 171) c = mix(c, Rgb{255, 200, 90}, 0.7);
            p.at(x, y) = c;
        }
    return p;
}

// The program's icon: the splash's sky on a tile, crossed by a light scaffold frame with a brace.
Picture programIcon() {
    Picture p(32, 32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Rgb c = mix(Rgb{18, 52, 104}, Rgb{46, 112, 178}, static_cast<double>(y) / (p.height - 1));
            bool pole = (x >= 7 && x <= 8) || (x >= 23 && x <= 24);
            bool ledger = (y >= 8 && y <= 9) || (y >= 22 && y <= 23);
            bool brace = x >= 8 && x <= 23 && std::abs((x - 8) - (y - 8)) <= 1 && y >= 8 && y <= 23;
            if (pole || ledger || brace) c = Rgb{236, 242, 250};
            if (y >= 27 && y <= 28) c = Rgb{255, 200, 90};
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = writeJpeg(splashBackground(), folder + "/splash.jpg") &&
              writeJpeg(splashFrame(), folder + "/splash_frame.jpg") &&
              writeJpeg(splashBar(), folder + "/splash_bar.jpg") &&
              writeJpeg(loginStrip(), folder + "/login_strip.jpg") &&
              writeJpeg(loginLeft(), folder + "/login_left.jpg") &&
              writeJpeg(programIcon(), folder + "/program_icon.jpg");
    if (!ok) std::fprintf(stderr, "make_pictures: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
