/*
 * Maps resource paths onto files under one root folder and reads them whole. Lookups first go
 * through inside, which refuses empty and absolute paths and those with a ".." part; a refused
 * path gives the same empty result as a missing file. Nothing is cached, so each call reads the
 * disk again and sees a root changed by setRoot.
 */
#include "engine/core/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

std::string& rootFolder() {
    static std::string root = "data/resources";
    return root;
}

// A path inside the resource folder, or nothing if it would step outside.
std::optional<fs::path> inside(const std::string& relative) {
    if (relative.empty()) return std::nullopt;
    fs::path p(relative);
    if (p.is_absolute()) return std::nullopt;
    // Refuses ".." anywhere, even in "a/../b", which would end up inside the folder.
    for (auto& part : p)
        if (part == "..") return std::nullopt;
    return fs::path(rootFolder()) / p;
}

std::optional<std::string> readFile(const fs::path& p) {
    // The error_code form reports a missing file as false instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

void Resources::setRoot(std::string root) { rootFolder() = std::move(root); }
const std::string& Resources::root() { return rootFolder(); }

std::optional<std::string> Resources::loadText(const std::string& path) {
    auto p = inside(path);
    if (!p) return std::nullopt;
    for (const char* ext : {".txt", ".bytes", ""}) {
        fs::path candidate = *p;
        // Appends to the name instead of replacing an extension: "Languages/en" tries en.txt, then
        // en.bytes, then en, and the first readable file wins.
        candidate += ext;
        if (auto text = readFile(candidate)) return text;
    }
    return std::nullopt;
}

bool Resources::textExists(const std::string& path) { return loadText(path).has_value(); }

std::vector<Resources::DataObject> Resources::loadAll(const std::string& folder, const std::string& kind) {
    std::vector<DataObject> out;
    auto dir = inside(folder);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) return out;
    for (auto& entry : fs::directory_iterator(*dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        auto text = readFile(entry.path());
        if (!text) continue;
        // With exceptions off, bad syntax comes back as a discarded value, so one broken file does
        // not stop the rest.
        auto data = nlohmann::json::parse(*text, nullptr, false);
        if (data.is_discarded() || !data.is_object()) {
            logWarning("Resource " + entry.path().string() + " is not a JSON object; skipped");
            continue;
        }
        if (!kind.empty() && data.value("kind", "") != kind) continue;
        out.push_back({entry.path().stem().string(), std::move(data)});
    }
    // Directory order is unspecified; sorting makes the result the same on each platform.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return out;
}

} // namespace eng
