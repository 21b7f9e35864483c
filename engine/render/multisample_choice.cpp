/*
 * Picks the antialiasing sample count by matching the driver's renderer name against known
 * software rasterisers, then limiting the result to what the driver supports.
 */
#include "engine/render/multisample_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace eng {

bool isSoftwareRasterizer(std::string_view rendererName) {
    std::string name(rendererName);
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "Software Rasterizer" is what Mesa's old swrast and Apple's fallback call themselves.
    constexpr std::array<std::string_view, 5> kSoftware{"llvmpipe", "softpipe", "swiftshader", "swrast",
                                                        "software rasterizer"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

int chooseMultisampleSamples(std::string_view rendererName, std::optional<int> requested, int driverMaxSamples) {
    const int wanted = requested ? *requested : (isSoftwareRasterizer(rendererName) ? 0 : kDefaultMultisampleSamples);
    // Raising a negative driver limit to 0 keeps clamp's bounds in order. A request of 8 with a
    // limit of 4 gives 4.
    const int samples = std::clamp(wanted, 0, std::max(driverMaxSamples, 0));
    return samples <= 1 ? 0 : samples;
}

} // namespace eng
