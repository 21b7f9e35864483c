#pragma once
// The animation module's asset kind and component kinds.
//   "animclip" -> eng::AnimClip, defined under "animclip" in data/assets/*.json in the
//                 same shape as an inline clip (see anim_clip.h), minus the "name".
// Components: "Animator", "Tweener".
#include "engine/anim/anim_clip.h"
#include "engine/core/assets.h"

namespace eng {

template <>
struct AssetTraits<AnimClip> {
    static constexpr const char* kind = "animclip";
};

// Registers the "animclip" loader with Assets::instance().
void registerAnimAssets();

// Registers the component kinds, and the "animclip" loader as well (it needs no setup).
class ComponentRegistry;
void registerAnimComponents(ComponentRegistry& registry);

} // namespace eng
