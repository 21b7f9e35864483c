#pragma once
// An RGBA8 picture in memory, rows from top to bottom. PNG in and out.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

Rgba8 toRgba8(const Color& color);
Color toColor(Rgba8 pixel);

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color(0.0f));

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    Rgba8 pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba8 value);
    void setPixel(int x, int y, const Color& value) { setPixel(x, y, toRgba8(value)); }

    // Tightly packed RGBA rows, top row first.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

    void flipVertically();

    // Logs an error and returns nothing when the file is missing or not an image.
    static std::optional<Image> loadPng(const std::string& path);
    static std::optional<Image> decode(std::span<const std::uint8_t> encoded);
    // Logs an error and returns false when the file cannot be written.
    bool writePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

} // namespace eng
