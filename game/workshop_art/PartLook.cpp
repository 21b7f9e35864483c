/*
 * Turns a part's name into its kind, and its level into the colours, size and extras its picture
 * is drawn with. The level picks the metal first, then the super flag adds a little size and a
 * glow made from the light shade.
 */
#include "game/workshop_art/PartLook.h"

#include <algorithm>
#include <array>

namespace game::art {

// Writes kind only on an exact, case-sensitive match; on false the caller's value is left as it
// was.
bool partKindFromName(const std::string& name, PartKind& kind) {
    if (name == "Drill")
        kind = PartKind::Drill;
    else if (name == "Grinder")
        kind = PartKind::Grinder;
    else if (name == "Magnet")
        kind = PartKind::Magnet;
    else if (name == "Propeler")
        kind = PartKind::Propeller;
    else
        return false;
    return true;
}

PartLook partLook(int level, bool super) {
    struct Metal {
        eng::Color base, dark, light;
    };
    static const std::array<Metal, kPartLevels> metals = {{
        {{0.80f, 0.50f, 0.26f, 1}, {0.52f, 0.29f, 0.13f, 1}, {0.98f, 0.76f, 0.52f, 1}}, // bronze
        {{0.76f, 0.80f, 0.86f, 1}, {0.47f, 0.52f, 0.60f, 1}, {0.97f, 0.98f, 1.00f, 1}}, // silver
        {{0.98f, 0.78f, 0.18f, 1}, {0.74f, 0.50f, 0.06f, 1}, {1.00f, 0.95f, 0.62f, 1}}, // gold
        {{0.36f, 0.80f, 0.98f, 1}, {0.14f, 0.45f, 0.80f, 1}, {0.86f, 0.98f, 1.00f, 1}}, // blue crystal
        {{0.98f, 0.50f, 0.86f, 1}, {0.62f, 0.22f, 0.70f, 1}, {1.00f, 0.90f, 1.00f, 1}}, // rose crystal
    }};
    int l = std::clamp(level, 0, kPartLevels - 1);
    const Metal& m = metals[static_cast<size_t>(l)];
    PartLook look;
    look.metal = m.base;
    look.metalDark = m.dark;
    look.metalLight = m.light;
    look.outline = eng::Color(0.16f, 0.10f, 0.12f, 1.0f);
    look.crystal = l >= 3;
    // Runs from 0.72 for an ordinary level 0 part to 0.72 + 0.20 + 0.04 = 0.96 for a super level 4
    // part, so it stays below 1.
    look.size = 0.72f + 0.05f * static_cast<float>(l) + (super ? 0.04f : 0.0f);
    look.extras = l;
    look.super = super;
    if (super) look.glow = eng::Color(m.light.r, m.light.g, std::min(1.0f, m.light.b + 0.1f), 0.85f);
    return look;
}

} // namespace game::art
