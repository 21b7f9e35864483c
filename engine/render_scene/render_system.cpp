/*
 * Turns a scene into calls on a DrawTarget. With a renderer attached, render() wraps drawScene()
 * in a frame; otherwise it sends the same submissions to the headless target, if one is set. The
 * main camera, the overlay and the UI all take their size from screenSize(), so a fixed size
 * reaches all three.
 */
#include "engine/render_scene/render_system.h"

#include "engine/render/renderer.h"
#include "engine/render_scene/camera_component.h"
#include "engine/render_scene/mesh_components.h"
#include "engine/render_scene/particle_effect.h"
#include "engine/render_scene/sprite_renderer.h"

namespace eng {

void RenderSystem::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    // render() tests only renderer_ before it dereferences this target, so both must change
    // together. Null clears both, and render() then turns to the headless target.
    rendererTarget_ = renderer ? std::make_unique<RendererTarget>(*renderer) : nullptr;
}

Vec2 RenderSystem::screenSize() const {
    if (fixedScreenSize_) return *fixedScreenSize_;
    return renderer_ ? renderer_->screenSize() : screenSize_;
}

Camera RenderSystem::mainCamera(Scene& scene, Color* background) const {
    Vec2 size = screenSize();
    CameraComponent* main = CameraComponent::findMain(scene);
    // A scene with no main camera still gets a default one, over opaque black.
    Camera camera = main ? main->camera(size) : Camera();
    camera.setViewportSize(size);
    if (background) *background = main ? main->background : Color(0, 0, 0, 1);
    return camera;
}

void RenderSystem::drawScene(Scene& scene, DrawTarget& target, const Camera& camera) {
    for (MeshRenderer* mr : scene.findComponents<MeshRenderer>()) {
        if (!mr->isActiveAndEnabled()) continue;
        MeshHolder* filter = mr->object().getComponent<MeshHolder>();
        // A renderer draws nothing until its own object also has a holder whose mesh has at least
        // one triangle.
        if (!filter || !filter->mesh || filter->mesh->triangles().empty()) continue;
        target.drawMesh(*filter->mesh, mr->material(), mr->object().worldMatrix(), mr->sortOrder);
    }
    for (SpriteRenderer* sr : scene.findComponents<SpriteRenderer>()) {
        if (!sr->isActiveAndEnabled() || !sr->sprite) continue;
        SpriteDraw draw;
        draw.sprite = *sr->sprite.get();
        draw.transform = sr->object().worldMatrix();
        draw.tint = sr->color;
        draw.sortOrder = sr->sortOrder;
        draw.flipX = sr->flipX;
        draw.flipY = sr->flipY;
        draw.blend = sr->additive ? BlendMode::Additive : BlendMode::Alpha;
        target.drawSprite(draw);
    }
    for (ParticleEffect* pe : scene.findComponents<ParticleEffect>()) {
        if (!pe->isActiveAndEnabled() || pe->emitter().particles().empty()) continue;
        ParticleLook look;
        // An effect without a texture is still drawn, with an empty TextureRef.
        look.texture = pe->texture ? pe->texture.ptr : TextureRef();
        look.sortOrder = pe->sortOrder;
        look.blend = pe->additive ? BlendMode::Additive : BlendMode::Alpha;
        target.drawParticles(pe->emitter(), look);
    }
    Vec2 size = screenSize();
    // Both run after the scene's own submissions, the UI last; an unset submitter is skipped,
    // since calling an empty std::function throws.
    if (overlay_) overlay_(scene, target, camera, size);
    if (ui_) ui_(scene, target, camera, size);
}

void RenderSystem::render(Scene& scene) {
    if (renderer_) {
        Color background;
        Camera camera = mainCamera(scene, &background);
        renderer_->setLight(light_);
        renderer_->beginFrame(camera, background);
        drawScene(scene, *rendererTarget_, camera);
        renderer_->endFrame();
    } else if (headless_) {
        drawScene(scene, *headless_, mainCamera(scene));
    }
}

} // namespace eng
