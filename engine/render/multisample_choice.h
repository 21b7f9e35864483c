#pragma once
// How many samples the renderer's antialiasing target gets. A software
// rasteriser (Mesa's llvmpipe or softpipe, SwiftShader) shades every sample on
// the CPU, so 4x multisampling costs it more than the rest of the frame; a GPU
// does it almost for free.
#include <optional>
#include <string_view>

namespace eng {

inline constexpr int kDefaultMultisampleSamples = 4;

// True when the driver's renderer name (GL_RENDERER) is a known software rasteriser.
bool isSoftwareRasterizer(std::string_view rendererName);

// The sample count to use: the requested one when there is one, otherwise none
// on a software rasteriser and kDefaultMultisampleSamples elsewhere; never more
// than the driver offers. 0 means no multisampling (a request of 1 means the same).
int chooseMultisampleSamples(std::string_view rendererName, std::optional<int> requested, int driverMaxSamples);

} // namespace eng
