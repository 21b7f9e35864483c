/*
 * Turns the command line into an AppOptions value and builds the names of numbered frame images.
 * parse walks the arguments once from left to right and stops at the first bad one, returning
 * nothing and leaving a message in error. An option given twice keeps its last value. Arguments it
 * does not know are collected in extra instead of being refused.
 */
#include "engine/platform/app_options.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {
// The whole text must be a number: "12" passes and "12x" fails, because strtod stops at the x.
// Empty text needs its own check, since there strtod stops at the end straight away. out is
// written even on failure.
bool parseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}
} // namespace

std::optional<AppOptions> AppOptions::parse(int argc, char** argv, std::string& error) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        double n = 0;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--seed") {
            // A missing value has already set its own message, which is kept. This only works if
            // the caller passes in an empty error.
            if (!value(v) || !parseNumber(v, n) || n < 0)
                return error.empty() ? (error = "--seed needs a number", std::nullopt) : std::nullopt;
            o.seed = static_cast<unsigned long long>(n);
        } else if (arg == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (arg == "--data-root") {
            if (!value(v)) return std::nullopt;
            // Catches a forgotten value: in "--data-root --headless" the next option would
            // otherwise be taken as the folder.
            if (v.empty() || v.starts_with("--")) {
                error = "--data-root needs a folder";
                return std::nullopt;
            }
            o.dataRoot = v;
        } else if (arg == "--watch-data") {
            o.watchData = true;
        } else if (arg == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshot = v;
        } else if (arg == "--frames-out") {
            if (!value(v)) return std::nullopt;
            if (v.empty() || v.starts_with("--")) {
                error = "--frames-out needs a folder";
                return std::nullopt;
            }
            o.framesOut = v;
        } else if (arg == "--scene") {
            if (!value(v)) return std::nullopt;
            if (v.empty() || v.starts_with("--")) {
                error = "--scene needs a scene name";
                return std::nullopt;
            }
            o.scene = v;
        } else if (arg == "--record" || arg == "--replay") {
            if (!value(v)) return std::nullopt;
            if (v.empty() || v.starts_with("--")) {
                error = arg + " needs a file";
                return std::nullopt;
            }
            (arg == "--record" ? o.record : o.replay) = v;
        } else if (arg == "--frames") {
            if (!value(v) || !parseNumber(v, n) || n < 0)
                return error.empty() ? (error = "--frames needs a whole number", std::nullopt) : std::nullopt;
            o.frames = static_cast<int>(n);
        } else if (arg == "--dt") {
            if (!value(v) || !parseNumber(v, n) || n <= 0)
                return error.empty() ? (error = "--dt needs a positive number", std::nullopt) : std::nullopt;
            o.frameTime = static_cast<float>(n);
        } else if (arg == "--msaa") {
            // The range test is written as a negation so that "nan", which strtod accepts, fails
            // too. It also runs before the cast, which then only sees small values; 2.5 is refused
            // because it casts to 2.
            if (!value(v) || !parseNumber(v, n) || !(n >= 0 && n <= 16) || n != static_cast<int>(n))
                return error.empty() ? (error = "--msaa needs a whole number from 0 to 16", std::nullopt)
                                     : std::nullopt;
            o.msaaSamples = static_cast<int>(n);
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            double w = 0, h = 0;
            // Splits at the first x: "1280x720" gives 1280 and 720. "x720" fails on its empty
            // width, and "1280x720x2" on the rest "720x2".
            if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) ||
                w < 64 || h < 64) {
                error = "--size needs WIDTHxHEIGHT, at least 64x64";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            o.sizeGiven = true;
        } else {
            o.extra.push_back(arg);
        }
    }
    return o;
}

std::string AppOptions::frameFile(long number) const {
    char name[32];
    // Pads to five digits so names sort in order: 7 gives frame-00007.png. Longer numbers are not
    // cut, and 32 characters hold even a 64-bit long.
    std::snprintf(name, sizeof name, "frame-%05ld.png", number);
    std::string folder = framesOut.value_or(".");
    // Adds a slash only where one is missing, so "shots" and "shots/" give the same path; without
    // a folder, files go to "./".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

} // namespace eng
