#pragma once
// Typefaces: measuring and rasterising strings into white RGBA images (the
// colour is applied when drawn). Needs no GPU; SDL_ttf does the work, behind
// ttf/font.cpp.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/image.h"
#include "engine/render/text_layout.h"

namespace eng {

// One font file, opened once per pixel size.
class Font {
public:
    // Logs an error and returns nothing when the file cannot be opened.
    static std::unique_ptr<Font> open(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    float textWidth(std::string_view text, float size, bool bold = false);
    float lineHeight(float size);
    float ascent(float size);
    // White glyphs with coverage in alpha. outlinePixels > 0 renders the outline
    // shape instead, grown by that many pixels on every side.
    std::optional<Image> rasterize(std::string_view text, float size, bool bold = false, int outlinePixels = 0);

private:
    struct Faces; // the open faces, one per pixel size, weight and outline
    Font(std::string path, std::unique_ptr<Faces> faces);

    std::string path_;
    std::unique_ptr<Faces> faces_;
};

// The game's typefaces by role, with DejaVu Sans standing in for a missing one.
class FontLibrary : public TextMeasurer {
public:
    static std::string defaultPath(FontRole role);
    static std::string fallbackPath();

    FontLibrary();
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Replaces a role's face (a game may ship its own files).
    bool setFont(FontRole role, const std::string& path);
    // Null only when neither the role's face nor the fallback could be opened.
    Font* font(FontRole role);

    float textWidth(std::string_view text, FontRole role, float size, bool bold) override;
    float lineHeight(FontRole role, float size, bool bold) override;
    float ascent(FontRole role, float size, bool bold) override;

private:
    bool ttfReady_ = false;
    std::map<FontRole, std::unique_ptr<Font>> fonts_;
    std::unique_ptr<Font> fallback_;
    bool fallbackTried_ = false;
};

} // namespace eng
