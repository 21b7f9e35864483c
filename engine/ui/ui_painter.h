#pragma once
// Hands the scene's UI to a draw target, in drawing order (see ui_tree.h). The
// render system calls it once a frame after the world:
//   renderSystem.setUiSubmitter([&](Scene& s, DrawTarget& t, const Camera&, Vec2 size) {
//       submitUi(s, t, size, &renderer.fonts());
//   });
// Without a measurer (headless) text widths are estimated.
#include "engine/core/scene.h"
#include "engine/render/text_layout.h"
#include "engine/render_scene/draw_target.h"

namespace eng {

void submitUi(Scene& scene, DrawTarget& target, Vec2 screenSize, TextMeasurer* measurer = nullptr);

} // namespace eng
