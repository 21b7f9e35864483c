/*
 * Shows the sprite component's fields to a FieldVisitor, each under its own name.
 */
#include "engine/render_scene/sprite_renderer.h"

namespace eng {

void SpriteRenderer::describe(FieldVisitor& v) {
    v("sprite", sprite);
    v("color", color);
    v("sortOrder", sortOrder);
    v("flipX", flipX);
    v("flipY", flipY);
    v("additive", additive);
}

} // namespace eng
