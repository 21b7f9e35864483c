/*
 * Splits marked-up text into runs of one style in a single pass. parseRichText() shows readTag()
 * what stands between a '<' and the next '>'; an accepted opening tag adds a style to the open
 * list, a matched closing tag removes one, and both end the current run. Whatever is refused falls
 * through to the plain text path, one character at a time.
 */
#include "engine/ui/rich_text.h"

#include <charconv>
#include <string>

namespace eng {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TagKind { Bold, Color, Size };

// One open tag. Of the span, only the field that the kind stands for is read back when styles are
// rebuilt.
struct Style {
    TagKind kind;
    TextSpan span; // the style in force after this tag opened
};

struct Tag {
    TagKind kind;
    bool closing = false;
    std::string_view argument;
};

// Checks the form of a tag, not whether its argument is a real colour or size; the caller does
// that. Names must match exactly, so "<B>" and "<b >" remain text.
std::optional<Tag> readTag(std::string_view body) {
    Tag tag;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::string_view name = body;
    size_t equals = body.find('=');
    if (equals != std::string_view::npos) {
        name = body.substr(0, equals);
        // A view into the markup, not a copy, so it is valid only as long as the markup is.
        tag.argument = body.substr(equals + 1);
        // A closing tag takes no argument: "</size=3>" is refused.
        if (tag.closing) return std::nullopt;
    }
    if (name == "b")
        tag.kind = TagKind::Bold;
    else if (name == "color")
        tag.kind = TagKind::Color;
    else if (name == "size")
        tag.kind = TagKind::Size;
    else
        return std::nullopt;
    // Colour and size need a value, so "<size>" and "<size=>" are refused.
    if (!tag.closing && tag.kind != TagKind::Bold && tag.argument.empty()) return std::nullopt;
    if (tag.kind == TagKind::Bold && !tag.argument.empty()) return std::nullopt;
    return tag;
}

std::optional<float> parseSize(std::string_view text) {
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared too: "12"
    // passes and "12px" does not.
    if (error != std::errc() || end != text.data() + text.size() || value <= 0.0f) return std::nullopt;
    return value;
}

} // namespace

std::optional<Color> parseColorText(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    if (!text.empty() && text.front() == '#') {
        std::string_view hex = text.substr(1);
        // Declared outside the branch because hex may point into it until the function returns.
        std::string expanded;
        if (hex.size() == 3) {
            // Doubles each digit, so "f80" becomes "ff8800".
            for (char c : hex) expanded += {c, c};
            hex = expanded;
        }
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at one, so six digits give an opaque colour.
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            int high = hexDigit(hex[2 * i]), low = hexDigit(hex[2 * i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            // "80" is 8 * 16 + 0 = 128, or about 0.502.
            channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Color(channels[0], channels[1], channels[2], channels[3]);
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named names[] = {
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& n : names)
        if (n.name == text) return n.color;
    return std::nullopt;
}

std::vector<TextSpan> parseRichText(std::string_view markup, const TextSpan& base) {
    std::vector<TextSpan> spans;
    // Kept in the order of opening, so that later tags win when the style is rebuilt.
    std::vector<Style> open;
    TextSpan current = base;
    current.text.clear();

    auto flush = [&] {
        // Empty runs are dropped: "<b></b>" yields no span.
        if (current.text.empty()) return;
        spans.push_back(current);
        current.text.clear();
    };
    auto restyle = [&](const TextSpan& style) {
        // Must come before the style changes, or text already gathered would take on the new
        // style.
        flush();
        current = style;
        current.text.clear();
    };

    size_t i = 0;
    while (i < markup.size()) {
        // A stray '<' may pair with the end of a later tag. In "x < y <b>" the first one reads " y
        // <b", which is no tag, so just that '<' is written out and the scan still reaches the
        // bold tag.
        size_t close = markup[i] == '<' ? markup.find('>', i + 1) : std::string_view::npos;
        std::optional<Tag> tag;
        if (close != std::string_view::npos) tag = readTag(markup.substr(i + 1, close - i - 1));
        if (tag && !tag->closing) {
            TextSpan style = current;
            bool valid = true;
            if (tag->kind == TagKind::Bold)
                style.bold = true;
            else if (tag->kind == TagKind::Color) {
                auto color = parseColorText(tag->argument);
                valid = color.has_value();
                if (valid) style.color = *color;
            } else {
                auto size = parseSize(tag->argument);
                valid = size.has_value();
                if (valid) style.size = *size;
            }
            // A bad argument leaves the tag as text and adds nothing to the open list, so its
            // closing tag finds no match through it.
            if (valid) {
                restyle(style);
                open.push_back({tag->kind, style});
                i = close + 1;
                continue;
            }
        } else if (tag && tag->closing) {
            // Find the innermost open tag of this kind; unmatched closers stay as text.
            auto it = open.end();
            while (it != open.begin() && (it - 1)->kind != tag->kind) --it;
            // The search leaves it one past the match; begin means there was none.
            if (it != open.begin()) {
                // Tags may close out of order, so the entry can lie below others. In
                // "<b><size=20>x</b>y" bold goes and size stays, leaving y at size 20 without the
                // tag's bold.
                open.erase(it - 1);
                // Recompute the style from the remaining open tags, in order.
                TextSpan style = base;
                for (const Style& s : open) {
                    if (s.kind == TagKind::Bold)
                        style.bold = true;
                    else if (s.kind == TagKind::Color)
                        style.color = s.span.color;
                    else
                        style.size = s.span.size;
                }
                restyle(style);
                i = close + 1;
                continue;
            }
        }
        current.text += markup[i];
        ++i;
    }
    flush();
    return spans;
}

} // namespace eng
