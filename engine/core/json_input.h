#pragma once
// JSON that players and designers write by hand, read with two guards:
//   - a nesting limit, so that nothing walking the parsed tree (copies of templates,
//     our own recursive readers) can run out of stack on a file of 10,000 brackets;
//   - number checks for fields: finite values that fit a 32-bit float, and whole
//     numbers that fit an int, instead of silent narrowing.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// Deep enough for any scene (an object level costs two JSON levels: the object and its
// "children" list), shallow enough to be safe on the smallest stacks we run on.
constexpr int kMaxJsonDepth = 256;

// Parses text; false with error set ("not valid JSON: ...", "nested deeper than ...").
bool parseJson(std::string_view text, nlohmann::json& out, std::string& error);
// Reads and parses a file; false with error set ("cannot open the file" or as parseJson).
bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

// The value as a 32-bit float, if it is a number that is finite as one.
std::optional<float> finiteFloat(const nlohmann::json& value);
// The value as an int, if it is a whole number in the int range.
std::optional<int> fittingInt(const nlohmann::json& value);

} // namespace eng
