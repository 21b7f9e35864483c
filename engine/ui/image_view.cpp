/*
 * Turns the stored look into a single draw command per paint. paint() issues a panel rectangle
 * when there is neither a sprite nor a fill method, and otherwise an image placed by
 * pictureRect(). Lengths in canvas units are multiplied by the rectangle's vertical scale, and
 * colours go through paintColor() with the context's alpha.
 */
#include "engine/ui/image_view.h"

#include <algorithm>

#include "engine/ui/enum_field.h"

namespace eng {

namespace {
// Scene data stores these words, so renaming one makes scenes that use the old word log a warning
// and keep the fill method they had.
const std::pair<ImageFill, const char*> kFills[] = {{ImageFill::None, "none"},
                                                    {ImageFill::Horizontal, "horizontal"},
                                                    {ImageFill::Vertical, "vertical"},
                                                    {ImageFill::Radial, "radial"}};
} // namespace

void ImageView::describe(FieldVisitor& v) {
    v("sprite", sprite);
    describeGraphic(v);
    enumField(v, "fillMethod", fillMethod, kFills);
    v("fillAmount", fillAmount);
    v("fillFromEnd", fillFromEnd);
    v("preserveAspect", preserveAspect);
    v("cornerRadius", cornerRadius);
    v("gradient", gradient);
    v("gradientBottom", gradientBottom);
    v("outlineWidth", outlineWidth);
    v("outlineColor", outlineColor);
    v("shadowColor", shadowColor);
    v("shadowOffset", shadowOffset);
    v("shadowSoftness", shadowSoftness);
}

void ImageView::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

// A 200 x 100 sprite region in a 100 x 100 rectangle gets fit = min(0.5, 1) = 0.5, so it becomes
// 100 x 50, centred with 25 free above and below. Empty sizes return the rectangle unchanged,
// which also avoids dividing by zero.
ScreenRect ImageView::pictureRect(const ScreenRect& rect) const {
    if (!preserveAspect || !sprite || !sprite->texture) return rect;
    const Vec4 uv = sprite->uvRect;
    float w = static_cast<float>(sprite->texture->width()) * std::abs(uv.z - uv.x);
    float h = static_cast<float>(sprite->texture->height()) * std::abs(uv.w - uv.y);
    if (w <= 0.0f || h <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return rect;
    float fit = std::min(rect.size.x / w, rect.size.y / h);
    ScreenRect out = rect;
    out.size = Vec2(w, h) * fit;
    out.min = rect.center() - out.size * 0.5f;
    return out;
}

void ImageView::paint(UiPaintContext& context, const ScreenRect& rect) {
    Color tint = paintColor(context.alpha);
    float scale = rect.scale.y;
    bool partial = fillMethod != ImageFill::None;
    // A fill method without a sprite takes the image path below, where gradient, outline and
    // shadow are not applied.
    if (!sprite && !partial) {
        UiRect panel;
        panel.position = rect.min;
        panel.size = rect.size;
        panel.fill = tint;
        if (gradient) panel.fillBottom = paintColor(gradientBottom, context.alpha);
        panel.cornerRadius = cornerRadius * scale;
        panel.outlineWidth = outlineWidth * scale;
        panel.outlineColor = paintColor(outlineColor, context.alpha);
        if (shadowColor.a > 0.0f) {
            panel.shadowColor = paintColor(shadowColor, context.alpha);
            panel.shadowOffset = shadowOffset * scale;
            panel.shadowSoftness = shadowSoftness * scale;
        }
        context.target.drawUiRect(panel);
        return;
    }
    ScreenRect picture = pictureRect(rect);
    UiImage image;
    if (sprite) {
        image.texture = sprite->texture;
        image.uvRect = sprite->uvRect;
    }
    image.position = picture.min;
    image.size = picture.size;
    image.tint = tint;
    image.fill = fillMethod;
    // Clamped again because fillAmount is public and describe() hands it to the visitor directly,
    // both bypassing setFillAmount().
    image.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    image.fillFromEnd = fillFromEnd;
    image.cornerRadius = cornerRadius * scale;
    context.target.drawUiImage(image);
}

} // namespace eng
