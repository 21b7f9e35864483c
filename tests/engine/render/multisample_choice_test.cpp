/*
 * Table-driven checks of two decisions: whether a renderer name means software rendering, and how
 * many samples to use given that name, an optional request and the driver's limit. The second
 * table covers the names again through the default it expects for each kind of device.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/multisample_choice.h"

namespace eng {
namespace {

TEST(MultisampleChoice, TellsSoftwareRasterisersFromGpus) {
    // The Radeon name contains "LLVM" and must still count as a GPU, so that word alone cannot
    // decide. "LLVMPIPE" shows that case is ignored.
    const std::vector<std::pair<std::string, bool>> names = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mesa Software Rasterizer", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"Mali-G76", false},
        {"", false},
    };
    for (const auto& [name, software] : names) {
        EXPECT_EQ(isSoftwareRasterizer(name), software) << name;
    }
}

// An empty request leaves the choice to the device, while a request of 0 is an explicit wish for
// none.
struct ChoiceCase {
    std::string renderer;
    std::optional<int> requested;
    int driverMax;
    int expected;
};

TEST(MultisampleChoice, PicksFromTheDeviceUnlessAskedAndNeverPassesTheDriver) {
    // With no request a GPU gets 4, lowered to the driver's limit: a limit of 16 gives 4, a limit
    // of 2 gives 2. A request of 16 under a limit of 8 gives 8. A result of 1 or less becomes 0.
    const std::vector<ChoiceCase> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", std::nullopt, 8, 0},
        {"softpipe", std::nullopt, 4, 0},
        {"Mesa Intel(R) UHD Graphics 620", std::nullopt, 16, 4},
        {"Adreno (TM) 640", std::nullopt, 2, 2}, // the driver offers fewer
        {"Mali-G76", std::nullopt, 0, 0}, // the driver offers none
        {"", std::nullopt, 8, 4}, // an unnamed renderer is taken for a GPU
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, 8, 4}, // asked for: the software rasteriser does it anyway
        {"NVIDIA GeForce GTX 1060", 0, 8, 0},
        {"NVIDIA GeForce GTX 1060", 1, 8, 0}, // one sample is no multisampling
        {"NVIDIA GeForce GTX 1060", 16, 8, 8},
        {"NVIDIA GeForce GTX 1060", -2, 8, 0},
        {"NVIDIA GeForce GTX 1060", 4, 1, 0},
    };
    for (const ChoiceCase& c : cases) {
        EXPECT_EQ(chooseMultisampleSamples(c.renderer, c.requested, c.driverMax), c.expected)
            << c.renderer << ", asked " << (c.requested ? std::to_string(*c.requested) : "nothing") << ", driver max "
            << c.driverMax;
    }
}

} // namespace
} // namespace eng
