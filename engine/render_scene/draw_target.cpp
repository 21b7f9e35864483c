/*
 * Passes scene drawing on to the renderer unchanged and in call order, or records it without a
 * renderer. The forwarding target holds only a reference, so the renderer must outlive it.
 */
#include "engine/render_scene/draw_target.h"

#include "engine/render/renderer.h"

namespace eng {

void RendererTarget::drawMesh(const Mesh& mesh, const Material& material, const Mat4& model, int sortOrder) {
    renderer_.drawMesh(mesh, material, model, sortOrder);
}
void RendererTarget::drawSprite(const SpriteDraw& sprite) { renderer_.drawSprite(sprite); }
void RendererTarget::drawParticles(const ParticleEmitter& emitter, const ParticleLook& look) {
    renderer_.drawParticles(emitter, look);
}
void RendererTarget::drawUiRect(const UiRect& rect) { renderer_.drawUiRect(rect); }
void RendererTarget::drawUiImage(const UiImage& image) { renderer_.drawUiImage(image); }
void RendererTarget::drawText(const UiText& text) { renderer_.drawText(text); }
void RendererTarget::pushUiClip(Vec4 rect) { renderer_.pushUiClip(rect); }
void RendererTarget::popUiClip() { renderer_.popUiClip(); }

// Joins the spans into one entry per call, so "Score " and "12" are kept as "Score 12". Text
// without spans still adds an empty entry.
void RecordingTarget::drawText(const UiText& text) {
    std::string all;
    for (auto& span : text.spans) all += span.text;
    texts.push_back(all);
}

} // namespace eng
