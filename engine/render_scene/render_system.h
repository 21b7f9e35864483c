#pragma once
// Draws the scene each frame: every shown mesh, sprite and particle effect as
// seen by the main camera, then the overlay (collider debug view) and the UI.
// With a GL renderer attached it draws a real frame; headless runs may attach a
// recording target instead, or nothing (then drawing is skipped).
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/draw_commands.h"
#include "engine/render_scene/draw_target.h"

namespace eng {

class Renderer;

class RenderSystem final : public SceneSystem {
public:
    using Submitter = std::function<void(Scene&, DrawTarget&, const Camera&, Vec2 screenSize)>;

    // The window's renderer; its frame is begun and ended here, presented by the loop.
    void setRenderer(Renderer* renderer);
    Renderer* renderer() const { return renderer_; }
    // A target used when there is no renderer (tests, headless bots).
    void setHeadlessTarget(DrawTarget* target) { headless_ = target; }

    void setUiSubmitter(Submitter submitter) { ui_ = std::move(submitter); }
    void setOverlaySubmitter(Submitter submitter) { overlay_ = std::move(submitter); }

    void setScreenSize(Vec2 size) { screenSize_ = size; }
    // The size the game lays itself out for: the fixed one when set, else the renderer's, else the one set.
    Vec2 screenSize() const;
    // A size the game sees whatever the window's is (a replay in a window of another
    // size); the picture is stretched to the window. Nothing: the renderer's again.
    void setFixedScreenSize(std::optional<Vec2> size) { fixedScreenSize_ = size; }

    DirectionalLight& light() { return light_; }

    void render(Scene& scene) override;
    // Emits the scene's drawing into a target (what render() does between begin and end).
    void drawScene(Scene& scene, DrawTarget& target, const Camera& camera);
    Camera mainCamera(Scene& scene, Color* background = nullptr) const;

private:
    Renderer* renderer_ = nullptr;
    std::unique_ptr<RendererTarget> rendererTarget_;
    DrawTarget* headless_ = nullptr;
    Submitter ui_;
    Submitter overlay_;
    Vec2 screenSize_{540.0f, 960.0f};
    std::optional<Vec2> fixedScreenSize_;
    DirectionalLight light_;
};

} // namespace eng
