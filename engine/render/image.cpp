/*
 * Keeps RGBA8 pictures in one packed byte vector and converts them to and from float colours and
 * PNG data. Both decoding paths ask stb for four channels and meet in fromStb, which copies the
 * pixels out and frees stb's buffer; a failure ends as an empty optional and a log line. The pixel
 * accessors rely on the vector holding width * height * 4 bytes, so code that writes through the
 * mutable bytes() must leave its size alone.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

// The one translation unit that compiles the stb codecs.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

Rgba8 toRgba8(const Color& color) {
    // Rounds half away from zero like lround, without the library call: a float
    // plus one half is exact in double, so the floor is the rounded value.
    auto channel = [](float v) {
        // std::clamp hands a NaN back unchanged because both of its comparisons are false, so the
        // negated test below has to catch it before the integer cast.
        const float c = std::clamp(v, 0.0f, 1.0f) * 255.0f;
        if (!(c >= 0.0f)) return std::uint8_t{0}; // not a number
        // An input of 0.5 gives 127.5, then 128.0, and is stored as 128; 1.0 gives 255.5, which
        // the cast cuts to 255, so the byte cannot overflow.
        return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(c) + 0.5));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

Color toColor(Rgba8 p) { return Color(p.r, p.g, p.b, p.a) / 255.0f; }

Image::Image(int width, int height, Color fill) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    const Rgba8 f = toRgba8(fill);
    // Widened before multiplying, so large pictures do not overflow int. Negative sizes were
    // already raised to 0 and give no bytes.
    bytes_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    for (std::size_t i = 0; i < bytes_.size(); i += 4) {
        bytes_[i] = f.r;
        bytes_[i + 1] = f.g;
        bytes_[i + 2] = f.b;
        bytes_[i + 3] = f.a;
    }
}

Rgba8 Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        // Reads outside the picture give transparent black, and writes there are dropped in
        // setPixel.
        return {};
    }
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Rgba8 value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = value.r;
    p[1] = value.g;
    p[2] = value.b;
    p[3] = value.a;
}

void Image::flipVertically() {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> scratch(row);
    // With an odd height the middle row is its own mirror and stays put: height 5 swaps rows 0 and
    // 4, then 1 and 3.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* top = &bytes_[y * row];
        std::uint8_t* bottom = &bytes_[(height_ - 1 - y) * row];
        std::memcpy(scratch.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, scratch.data(), row);
    }
}

// Takes ownership of data. The copy length comes from the new image, so the buffer must hold four
// channels per pixel.
static std::optional<Image> fromStb(stbi_uc* data, int width, int height) {
    if (data == nullptr) {
        return std::nullopt;
    }
    Image image(width, height);
    std::memcpy(image.bytes().data(), data, image.bytes().size());
    stbi_image_free(data);
    return image;
}

std::optional<Image> Image::loadPng(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    auto image = fromStb(data, width, height);
    if (!image) {
        logError("Image: cannot load '" + path + "': " + stbi_failure_reason());
    }
    return image;
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> encoded) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &width, &height, &channels, 4);
    auto image = fromStb(data, width, height);
    if (!image) {
        logError(std::string("Image: cannot decode image data: ") + stbi_failure_reason());
    }
    return image;
}

bool Image::writePng(const std::string& path) const {
    if (empty()) {
        logError("Image: refusing to write an empty image to '" + path + "'");
        return false;
    }
    // The last argument is the row stride in bytes; stb returns 0 on failure.
    if (stbi_write_png(path.c_str(), width_, height_, 4, bytes_.data(), width_ * 4) == 0) {
        logError("Image: cannot write '" + path + "'");
        return false;
    }
    return true;
}

} // namespace eng
