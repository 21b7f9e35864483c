// What a frame asks for: beginFrame, then the draw calls that turn meshes,
// sprites, particles, UI rects, images, text and clips into render queue items.
// Nothing is drawn here: the passes in renderer_passes.cpp draw the queue.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/gl/graphics_device.h"
#include "engine/render/gl/renderer_impl.h"

namespace eng {

// Queues one textured item for each run of the layout. drawText calls it up to three times with
// the same layout, for the shadow, the outline and the fill.
void Renderer::Impl::addTextRuns(const UiText& text, const TextLayout& layout, Vec2 origin, int outline, Vec2 offset,
                                 const Color* overrideColor) {
    for (const TextRun& run : layout.runs) {
        const TextSpan& span = text.spans[run.span];
        TextureRef texture = textCache.get(run.text, text.layout.role, span.size, span.bold, outline);
        if (!texture) {
            continue;
        }
        UiItem item;
        item.texture = texture;
        // Whole pixels keep glyphs crisp.
        item.rect.position = glm::round(origin + run.position + offset) - Vec2(static_cast<float>(outline));
        // The rect takes the texture's size, one texel per pixel. The outline is an integer, so
        // subtracting it leaves the rounded position whole.
        item.rect.size = Vec2(texture->width(), texture->height());
        // An override replaces the span's colour but is still faded by its alpha: 0.5 over a span
        // at 0.8 gives 0.4.
        item.rect.fill =
            overrideColor != nullptr ? Color(Vec3(*overrideColor), overrideColor->a * span.color.a) : span.color;
        item.rect.shadowColor = Color(0.0f);
        queue.addUi(std::move(item));
    }
}

void Renderer::beginFrame(const Camera& camera, Color clearColor) {
    Impl& r = *impl_;
    // Comes before the draw calls of a frame, which use the camera and screen size set here and
    // add to the queue emptied here.
    r.drainReleased();
    r.queue.clear();
    r.clipStack.clear();
    // A window of zero size counts as 1 by 1, since the UI vertex shader divides by the screen
    // size.
    r.screen = glm::max(r.device.drawableSize(), Vec2(1.0f));
    r.camera = camera;
    // The viewport is set on the renderer's copy; the caller's camera is unchanged.
    r.camera.setViewportSize(r.screen);
    r.clearColor = clearColor;
}

// Depth is measured along the camera's forward axis, to the model's origin: a mesh 5 units ahead
// and 3 to the side has depth 5.
void Renderer::drawMesh(const Mesh& mesh, const Material& material, const Mat4& model, int sortOrder) {
    Impl& r = *impl_;
    const float depth = glm::dot(Vec3(model[3]) - r.camera.position, r.camera.forward());
    // The queue holds the mesh's address, so the mesh has to stay alive until endFrame has drawn
    // it. The transform is stored by value.
    r.queue.addMesh(MeshItem{&mesh, material, model, sortOrder, depth, 0});
}

void Renderer::drawSprite(const SpriteDraw& draw) {
    Impl& r = *impl_;
    const Sprite& s = draw.sprite;
    const Vec2 size = s.size();
    // The pivot is a fraction of the size and lands on the transform's origin: size (2, 4) with
    // pivot (0.5, 0) spans (-1, 0) to (1, 4).
    const Vec2 lo = -s.pivot * size, hi = (Vec2(1.0f) - s.pivot) * size;
    float u0 = s.uvRect.x, v0 = s.uvRect.y, u1 = s.uvRect.z, v1 = s.uvRect.w;
    // Flipping swaps texture coordinates and not corners, so the sprite stays in place around its
    // pivot.
    if (draw.flipX) {
        std::swap(u0, u1);
    }
    if (draw.flipY) {
        std::swap(v0, v1);
    }
    const Rgba8 color = toRgba8(draw.tint);
    auto corner = [&](float x, float y, float u, float v) {
        return QuadVertex{Vec3(draw.transform * Vec4(x, y, 0.0f, 1.0f)), Vec2(u, v), color};
    };
    // The corners go around the edge, as the index pattern in reserveQuads expects.
    const std::vector<QuadVertex> corners{corner(lo.x, lo.y, u0, v0), corner(hi.x, lo.y, u1, v0),
                                          corner(hi.x, hi.y, u1, v1), corner(lo.x, hi.y, u0, v1)};
    const float depth = glm::dot(Vec3(draw.transform[3]) - r.camera.position, r.camera.forward());
    r.queue.addQuads(corners, s.texture ? s.texture : r.white, draw.blend, draw.sortOrder, depth);
}

void Renderer::drawParticles(const ParticleEmitter& emitter, const ParticleLook& look) {
    Impl& r = *impl_;
    if (emitter.particles().empty()) {
        return;
    }
    // Building each quad from the camera's right and up axes makes it face the camera.
    const Vec3 right = r.camera.right(), up = r.camera.up();
    std::vector<QuadVertex> corners;
    corners.reserve(emitter.particles().size() * 4);
    for (const Particle& p : emitter.particles()) {
        const float angle = p.rotationDegrees * kDegToRad;
        const float c = std::cos(angle), s = std::sin(angle);
        // Half-size axes, turned by the particle's rotation: at 90 degrees ax points along up and
        // ay along -right.
        const Vec3 ax = (right * c + up * s) * (p.size * 0.5f);
        const Vec3 ay = (up * c - right * s) * (p.size * 0.5f);
        const Rgba8 color = toRgba8(p.color);
        corners.push_back({p.position - ax - ay, Vec2(0.0f, 0.0f), color});
        corners.push_back({p.position + ax - ay, Vec2(1.0f, 0.0f), color});
        corners.push_back({p.position + ax + ay, Vec2(1.0f, 1.0f), color});
        corners.push_back({p.position - ax + ay, Vec2(0.0f, 1.0f), color});
    }
    // All of the emitter's particles share one depth, taken at the emitter's position, so they are
    // queued as a single unit.
    const float depth = glm::dot(emitter.position() - r.camera.position, r.camera.forward());
    r.queue.addQuads(corners, look.texture ? look.texture : r.dot, look.blend, look.sortOrder, depth);
}

void Renderer::drawUiRect(const UiRect& rect) {
    UiItem item;
    item.rect = rect;
    impl_->queue.addUi(std::move(item));
}

void Renderer::drawUiImage(const UiImage& image) {
    UiItem item;
    item.rect.position = image.position;
    item.rect.size = image.size;
    item.rect.fill = image.tint;
    item.rect.cornerRadius = image.cornerRadius;
    item.rect.rotationDegrees = image.rotationDegrees;
    // Zero alpha turns the shadow off in drawUiItem.
    item.rect.shadowColor = Color(0.0f);
    item.texture = image.texture;
    item.uvRect = image.uvRect;
    item.fill = image.fill;
    item.fillAmount = image.fillAmount;
    item.fillFromEnd = image.fillFromEnd;
    impl_->queue.addUi(std::move(item));
}

// The eng:: prefix is needed: inside the class the plain name finds this method and not the free
// function.
TextLayout Renderer::layoutText(const UiText& text) { return eng::layoutText(text.spans, text.layout, impl_->fonts); }

void Renderer::drawText(const UiText& text) {
    Impl& r = *impl_;
    const TextLayout layout = layoutText(text);
    // Rounded to whole pixels: 1.5 becomes 2, while 0.4 and negative widths become 0, which skips
    // the outline.
    const int outline = static_cast<int>(std::lround(std::max(text.outlineWidth, 0.0f)));
    // Later items cover earlier ones, so the shadow goes first, then the outline, then the fill.
    // The shadow uses the outline's width too, to match the outlined shape.
    if (text.shadowColor.a > 0.0f) {
        r.addTextRuns(text, layout, text.position, outline, text.shadowOffset, &text.shadowColor);
    }
    if (outline > 0) {
        r.addTextRuns(text, layout, text.position, outline, Vec2(0.0f), &text.outlineColor);
    }
    r.addTextRuns(text, layout, text.position, 0, Vec2(0.0f), nullptr);
}

// The clip is queued like any other UI item, so it affects what is submitted between it and its
// popUiClip.
void Renderer::pushUiClip(Vec4 rect) {
    UiItem item;
    item.kind = UiItem::Kind::PushClip;
    item.clip = rect;
    impl_->queue.addUi(std::move(item));
}

void Renderer::popUiClip() {
    UiItem item;
    item.kind = UiItem::Kind::PopClip;
    impl_->queue.addUi(std::move(item));
}

} // namespace eng
