/*
 * Cuts the spans into words, spaces and breaks, fills lines with these pieces greedily, then
 * measures and places the result. Pieces remember their span index, which is how a run finds its
 * size and weight again after wrapping. All font knowledge comes through the TextMeasurer, and
 * each line is merged into runs before it is measured, both when testing the wrap and when
 * placing. Positions come last because alignment needs the width of the widest line.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

namespace eng {
namespace {

enum class PieceKind { Word, Space, Break };

// Text cut at whitespace and line breaks; a word may continue across spans.
struct Piece {
    std::size_t span;
    std::string text;
    PieceKind kind;
};

// Cuts only at space, tab and newline: "a  b\n" gives a word, one space piece holding both blanks,
// a word and a break.
std::vector<Piece> splitPieces(const std::vector<TextSpan>& spans) {
    std::vector<Piece> pieces;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const std::string& text = spans[s].text;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\n') {
                pieces.push_back({s, "", PieceKind::Break});
                ++i;
                continue;
            }
            const bool space = text[i] == ' ' || text[i] == '\t';
            std::size_t j = i;
            while (j < text.size() && text[j] != '\n' && (text[j] == ' ' || text[j] == '\t') == space) {
                ++j;
            }
            pieces.push_back({s, text.substr(i, j - i), space ? PieceKind::Space : PieceKind::Word});
            i = j;
        }
    }
    return pieces;
}

class LineBuilder {
public:
    LineBuilder(const std::vector<TextSpan>& spans, const TextLayoutOptions& options, TextMeasurer& measurer)
        : spans_(spans), options_(options), measurer_(measurer) {}

    // Measures merged runs and not single pieces, so the wrap test uses the same widths as the
    // final placement.
    float widthOf(const std::vector<Piece>& pieces) {
        float width = 0.0f;
        for (const TextRun& run : merge(pieces)) {
            width += run.width;
        }
        return width;
    }

    // Runs of a line: consecutive pieces of one span merged and measured.
    std::vector<TextRun> merge(const std::vector<Piece>& pieces) {
        std::vector<TextRun> runs;
        for (const Piece& piece : pieces) {
            if (!runs.empty() && runs.back().span == piece.span) {
                runs.back().text += piece.text;
            } else {
                runs.push_back(TextRun{piece.text, piece.span, Vec2(0.0f), 0.0f, 0});
            }
        }
        for (TextRun& run : runs) {
            const TextSpan& span = spans_[run.span];
            run.width = measurer_.textWidth(run.text, options_.role, span.size, span.bold);
        }
        return runs;
    }

private:
    const std::vector<TextSpan>& spans_;
    const TextLayoutOptions& options_;
    TextMeasurer& measurer_;
};

void trimTrailingSpaces(std::vector<Piece>& line) {
    while (!line.empty() && line.back().kind == PieceKind::Space) {
        line.pop_back();
    }
}

} // namespace

TextLayout layoutText(const std::vector<TextSpan>& spans, const TextLayoutOptions& options, TextMeasurer& measurer) {
    const std::vector<Piece> pieces = splitPieces(spans);
    LineBuilder builder(spans, options, measurer);

    // Break into lines of pieces.
    std::vector<std::vector<Piece>> lines(1);
    // One entry per line, pushed together with lines; used for the height of a line without runs.
    std::vector<std::size_t> lineFirstSpan{0};
    std::size_t i = 0;
    while (i < pieces.size()) {
        const Piece& piece = pieces[i];
        if (piece.kind == PieceKind::Break) {
            trimTrailingSpaces(lines.back());
            lines.emplace_back();
            lineFirstSpan.push_back(piece.span);
            ++i;
            continue;
        }
        if (piece.kind == PieceKind::Space) {
            // Spaces at the start of a line are dropped, so wrapped and indented lines both begin
            // with a word.
            if (!lines.back().empty()) {
                lines.back().push_back(piece);
            }
            ++i;
            continue;
        }
        // A word: every adjacent word piece, across span borders.
        std::size_t end = i;
        // A span "gold" followed by a span "," has no space between, so the two move to a new line
        // together.
        while (end < pieces.size() && pieces[end].kind == PieceKind::Word) {
            ++end;
        }
        std::vector<Piece> candidate = lines.back();
        candidate.insert(candidate.end(), pieces.begin() + static_cast<std::ptrdiff_t>(i),
                         pieces.begin() + static_cast<std::ptrdiff_t>(end));
        const bool hasWords = std::any_of(lines.back().begin(), lines.back().end(),
                                          [](const Piece& p) { return p.kind == PieceKind::Word; });
        // A word alone on its line is accepted at any width, as a new line would not make it fit.
        // With a limit of 100, a line of 70 and a space of 5, a word of 30 wraps (105).
        if (options.maxWidth > 0.0f && hasWords && builder.widthOf(candidate) > options.maxWidth) {
            trimTrailingSpaces(lines.back());
            lines.emplace_back(pieces.begin() + static_cast<std::ptrdiff_t>(i),
                               pieces.begin() + static_cast<std::ptrdiff_t>(end));
            lineFirstSpan.push_back(pieces[i].span);
        } else {
            lines.back() = std::move(candidate);
        }
        i = end;
    }
    // The last line has no break or wrap to trim it, and trailing spaces would shift centred or
    // right-aligned text.
    trimTrailingSpaces(lines.back());

    TextLayout layout;
    std::vector<std::vector<TextRun>> lineRuns;
    std::vector<float> lineWidths;
    for (const auto& line : lines) {
        lineRuns.push_back(builder.merge(line));
        float width = 0.0f;
        for (const TextRun& run : lineRuns.back()) {
            width += run.width;
        }
        lineWidths.push_back(width);
        layout.size.x = std::max(layout.size.x, width);
    }
    // Without a wrap width the block shrinks to the widest line, so alignment then only moves
    // shorter lines.
    const float blockWidth = options.maxWidth > 0.0f ? options.maxWidth : layout.size.x;
    const float alignFactor = options.align == TextAlign::Left ? 0.0f
        : options.align == TextAlign::Center                   ? 0.5f
                                                               : 1.0f;

    float top = 0.0f;
    for (std::size_t l = 0; l < lineRuns.size(); ++l) {
        // An empty line takes the height of the span it sits in.
        float ascent = 0.0f, height = 0.0f;
        auto grow = [&](std::size_t spanIndex) {
            // With no spans at all there is still one empty line, whose span index 0 does not
            // exist; its height stays 0.
            if (spanIndex >= spans.size()) {
                return;
            }
            const TextSpan& span = spans[spanIndex];
            ascent = std::max(ascent, measurer.ascent(options.role, span.size, span.bold));
            height = std::max(height, measurer.lineHeight(options.role, span.size, span.bold));
        };
        if (lineRuns[l].empty()) {
            grow(lineFirstSpan[l]);
        }
        for (const TextRun& run : lineRuns[l]) {
            grow(run.span);
        }
        // For a block of 200 and a line of 120, x starts at 0, 40 or 80 for left, center and
        // right.
        float x = (blockWidth - lineWidths[l]) * alignFactor;
        for (TextRun& run : lineRuns[l]) {
            const TextSpan& span = spans[run.span];
            // Runs of different sizes share the line's baseline.
            run.position = Vec2(x, top + ascent - measurer.ascent(options.role, span.size, span.bold));
            run.line = static_cast<int>(l);
            x += run.width;
            layout.runs.push_back(std::move(run));
        }
        // Spacing stretches the step between lines but not the last line: two lines of height 40
        // at 1.5 give 60 + 40 = 100.
        top += height * (l + 1 < lineRuns.size() ? options.lineSpacing : 1.0f);
    }
    layout.size = Vec2(blockWidth, top);
    layout.lineCount = static_cast<int>(lineRuns.size());
    return layout;
}

// Plain text becomes a single white regular span, so its runs all have span index 0.
TextLayout layoutText(std::string_view text, float size, const TextLayoutOptions& options, TextMeasurer& measurer) {
    return layoutText(std::vector<TextSpan>{TextSpan{std::string(text), Color(1.0f), size, false}}, options, measurer);
}

} // namespace eng
