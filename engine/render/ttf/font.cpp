// Typefaces on SDL_ttf: opening faces per size, measuring, rasterising to RGBA.
#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/log.h"

namespace eng {
namespace {

// Rounds to the nearest whole pixel and holds the result to 1..1024, so 15.5 and 16.2 both give
// 16, and a size of zero or less gives 1.
int pixelSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 1024); }

// Bold and outline are TTF style state; the key keeps each combination separate.
int sizeKey(int pixels, bool bold, int outline) { return pixels * 4096 + outline * 2 + (bold ? 1 : 0); }

} // namespace

// Owns the opened handles, one per key. Faces are added on demand and stay open until this object
// is destroyed, which has to happen while SDL_ttf is still running.
struct Font::Faces {
    std::map<int, TTF_Font*> bySize;

    ~Faces() {
        for (auto& [key, handle] : bySize) {
            TTF_CloseFont(handle);
        }
    }

    // The returned handle is borrowed from the cache and must not be closed by the caller. A
    // failed open is not cached, so the next call with the same key tries the file again and logs
    // again.
    TTF_Font* at(const std::string& path, float size, bool bold, int outlinePixels) {
        const int pixels = pixelSize(size);
        // Limited before the key is built, so outlines of 64 and 100 share one face.
        outlinePixels = std::clamp(outlinePixels, 0, 64);
        const int key = sizeKey(pixels, bold, outlinePixels);
        if (auto it = bySize.find(key); it != bySize.end()) {
            return it->second;
        }
        TTF_Font* handle = TTF_OpenFont(path.c_str(), pixels);
        if (handle == nullptr) {
            logError("Font: cannot open '" + path + "' at size " + std::to_string(pixels) + ": " + TTF_GetError());
            return nullptr;
        }
        // Style and outline are set once here, since a handle serves a single key and never has to
        // be switched between draws.
        TTF_SetFontStyle(handle, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        TTF_SetFontOutline(handle, outlinePixels);
        TTF_SetFontHinting(handle, TTF_HINTING_LIGHT);
        bySize[key] = handle;
        return handle;
    }
};

Font::Font(std::string path, std::unique_ptr<Faces> faces) : path_(std::move(path)), faces_(std::move(faces)) {}

std::unique_ptr<Font> Font::open(const std::string& path) {
    if (TTF_WasInit() == 0) {
        logError("Font: SDL_ttf is not initialised");
        return nullptr;
    }
    // Probe the file once so a missing font is reported when it is opened, not on first draw.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
    if (probe == nullptr) {
        logError("Font: cannot open '" + path + "': " + TTF_GetError());
        return nullptr;
    }
    auto faces = std::make_unique<Faces>();
    // The probe stays on as the regular 16 px face without outline, so Faces also takes over
    // closing it.
    faces->bySize[sizeKey(16, false, 0)] = probe;
    return std::unique_ptr<Font>(new Font(path, std::move(faces)));
}

Font::~Font() = default;

// Measures without an outline, so text rasterised with one comes out larger than this width. Empty
// text and failures give 0.
float Font::textWidth(std::string_view text, float size, bool bold) {
    TTF_Font* handle = faces_->at(path_, size, bold, 0);
    if (handle == nullptr || text.empty()) {
        return 0.0f;
    }
    // A string_view need not end in a null character, which SDL_ttf requires, hence the copy.
    const std::string copy(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(handle, copy.c_str(), &w, &h) != 0) {
        return 0.0f;
    }
    return static_cast<float>(w);
}

// Uses the regular face. If that cannot be opened, the requested size stands in, so layout still
// gets a usable height.
float Font::lineHeight(float size) {
    TTF_Font* handle = faces_->at(path_, size, false, 0);
    return handle != nullptr ? static_cast<float>(TTF_FontHeight(handle)) : size;
}

float Font::ascent(float size) {
    TTF_Font* handle = faces_->at(path_, size, false, 0);
    // Without a face the baseline is estimated at 80 % of the size, for example 16 for size 20.
    return handle != nullptr ? static_cast<float>(TTF_FontAscent(handle)) : size * 0.8f;
}

// Returns white text whose alpha holds the glyph coverage, so no text colour is baked into the
// picture. Empty text, a missing face and a failed render or conversion all give nullopt.
std::optional<Image> Font::rasterize(std::string_view text, float size, bool bold, int outlinePixels) {
    TTF_Font* handle = faces_->at(path_, size, bold, outlinePixels);
    if (handle == nullptr || text.empty()) {
        return std::nullopt;
    }
    const std::string copy(text);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(handle, copy.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        logError(std::string("Font: cannot render text: ") + TTF_GetError());
        return std::nullopt;
    }
    // On little-endian machines this packed format lies in memory as R, G, B, A bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    // Freed before the result is checked, so a failed conversion does not leak the first surface.
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        logError(std::string("Font: cannot convert text surface: ") + SDL_GetError());
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface may pad its rows: pitch can exceed w * 4, while the
    // image is indexed as tightly packed.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&image.bytes()[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

std::string FontLibrary::defaultPath(FontRole role) {
    return role == FontRole::Heading ? "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"
                                     : "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
}

std::string FontLibrary::fallbackPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// On failure ttfReady_ stays false, which makes setFont and font refuse and keeps the destructor
// from calling TTF_Quit without a matching start.
FontLibrary::FontLibrary() {
    // TTF_Init and TTF_Quit are reference counted, so every library pairs its own.
    if (TTF_Init() != 0) {
        logError(std::string("Font: SDL_ttf cannot start: ") + TTF_GetError());
        return;
    }
    ttfReady_ = true;
}

FontLibrary::~FontLibrary() {
    // Faces have to be closed before TTF_Quit shuts the library down, so the fonts are released
    // here rather than by the members' own destructors.
    fonts_.clear();
    fallback_.reset();
    if (ttfReady_) {
        TTF_Quit();
    }
}

// The new file is opened first, so a bad path leaves the role's present font in place. Success
// destroys the font it replaces, and pointers to that one obtained from font() become invalid.
bool FontLibrary::setFont(FontRole role, const std::string& path) {
    if (!ttfReady_) {
        return false;
    }
    auto font = Font::open(path);
    if (!font) {
        return false;
    }
    fonts_[role] = std::move(font);
    return true;
}

// Tries the role's own font, then the fallback shared by the roles. The result is borrowed, and is
// null when neither opens or SDL_ttf did not start.
Font* FontLibrary::font(FontRole role) {
    if (!ttfReady_) {
        return nullptr;
    }
    auto it = fonts_.find(role);
    if (it == fonts_.end()) {
        // First use of the role: open its standard face, remembering a failure as null.
        it = fonts_.emplace(role, Font::open(defaultPath(role))).first;
        if (!it->second) {
            logError("Font: falling back to '" + fallbackPath() + "'");
        }
    }
    if (it->second) {
        return it->second.get();
    }
    // Attempted once only; a null result is kept too, so a missing fallback is not reopened and
    // logged on each call.
    if (!fallbackTried_) {
        fallbackTried_ = true;
        fallback_ = Font::open(fallbackPath());
    }
    return fallback_.get();
}

float FontLibrary::textWidth(std::string_view text, FontRole role, float size, bool bold) {
    Font* f = font(role);
    return f != nullptr ? f->textWidth(text, size, bold) : 0.0f;
}

// The bold flag is accepted but has no effect: Font::lineHeight measures the regular face.
float FontLibrary::lineHeight(FontRole role, float size, bool) {
    Font* f = font(role);
    return f != nullptr ? f->lineHeight(size) : size;
}

float FontLibrary::ascent(FontRole role, float size, bool) {
    Font* f = font(role);
    return f != nullptr ? f->ascent(size) : size * 0.8f;
}

} // namespace eng
