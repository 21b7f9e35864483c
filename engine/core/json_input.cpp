/*
 * Turns JSON text into a parsed tree and narrows single values to float or int when they fit.
 * readJsonFile loads the whole file into memory and hands it to parseJson, so syntax and depth
 * errors read the same from either entry. When parseJson fails it resets out to null, so a
 * half-built tree does not reach the caller. The two number helpers answer with an empty optional
 * and leave the message to the caller.
 */
#include "engine/core/json_input.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace eng {

bool parseJson(std::string_view text, json& out, std::string& error) {
    // The parser itself keeps its stack on the heap; the callback only refuses to keep
    // containers past the limit, so the whole text is still checked for syntax.
    bool tooDeep = false;
    // The outermost container arrives with depth 0, so 256 nested brackets pass and the 257th, at
    // depth 256, is refused.
    auto limitDepth = [&tooDeep](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    try {
        out = json::parse(text.begin(), text.end(), limitDepth);
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag.
        std::string what = e.what();
        if (size_t tagEnd = what.find("] "); tagEnd != std::string::npos) what.erase(0, tagEnd + 2);
        error = "not valid JSON: " + what;
        out = json();
        return false;
    }
    // Tested after the parse, so a text that is both too deep and malformed reports its syntax
    // error.
    if (tooDeep) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        out = json();
        return false;
    }
    return true;
}

bool readJsonFile(const std::string& path, json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), out, error);
}

std::optional<float> finiteFloat(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    // 1e39 is finite as a double but past FLT_MAX (about 3.4e38). The range is checked before the
    // cast, because converting an out-of-range double is undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<int> fittingInt(const json& value) {
    // The unsigned case comes first because is_number_integer is also true for unsigned values,
    // and one above the int64 range would wrap there. 3000000000 is refused here; 2.0 is stored as
    // a float and falls through to nothing.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(u);
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

} // namespace eng
