#pragma once
// How a machine part shows its level at a glance: the metal runs bronze, silver,
// gold, blue crystal and rose crystal over the five upgrade levels, parts grow a
// little and gain teeth, blades or field sparks; a super part glows.
#include <string>

#include "engine/core/math.h"

namespace game::art {

enum class PartKind { Drill, Grinder, Magnet, Propeller };

// "Drill", "Grinder", "Magnet" or "Propeler" (the part-type names of the shop); false otherwise.
bool partKindFromName(const std::string& name, PartKind& kind);

struct PartLook {
    eng::Color metal; // main colour of the metal parts
    eng::Color metalDark; // grooves and shadow side
    eng::Color metalLight; // highlights
    eng::Color outline; // the dark ring around every shape
    bool crystal = false; // facets instead of brushed metal
    float size = 1.0f; // fraction of the picture the part fills
    int extras = 0; // teeth, flutes, blades or sparks added by the level
    bool super = false;
    eng::Color glow{0.0f}; // halo of a super part (transparent for ordinary ones)
};

constexpr int kPartLevels = 5;

// The look of a part of that level (clamped to 0..4).
PartLook partLook(int level, bool super);

} // namespace game::art
