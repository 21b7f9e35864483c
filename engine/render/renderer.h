#pragma once
// Draws one frame on the GraphicsDevice: the 3D world (depth tested, by sort
// order then material), blended sprites, particles and transparent meshes (by
// sort order, back to front), then the UI in submission order.
//
//   renderer.beginFrame(camera, clearColor);
//   renderer.drawMesh(...); renderer.drawSprite(...); renderer.drawUiRect(...);
//   renderer.endFrame();            // issues the GL calls
//   renderer.writeScreenshot(path); // optional, before present()
//   renderer.present();             // ends the frame: the driver gets all of it
//
// Meshes passed to drawMesh must stay alive until endFrame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/draw_commands.h"
#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/text_layout.h"

namespace eng {

class GraphicsDevice;

struct RendererSettings {
    // Nothing: chosen from the device (see multisample_choice.h). 0 or 1: no
    // antialiasing. Never more than the driver offers.
    std::optional<int> msaaSamples;
    std::size_t textCacheCapacity = 512; // rasterised strings kept
};

struct RenderStats {
    // Last finished frame.
    int drawCalls = 0;
    int meshesDrawn = 0;
    int quadsDrawn = 0;
    int uiItemsDrawn = 0;
    // Since the renderer started.
    std::uint64_t meshBufferAllocations = 0; // glBufferData calls for mesh buffers
    std::uint64_t meshUploads = 0;
    std::uint64_t textureUploads = 0;
    std::uint64_t textRasterizations = 0;
    // Live GPU objects.
    std::size_t gpuMeshes = 0;
    std::size_t gpuTextures = 0;
    std::size_t cachedTexts = 0;
};

class Renderer {
public:
    // The device's context must be current; the renderer must die before the device.
    explicit Renderer(GraphicsDevice& device, const RendererSettings& settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when a shader failed to build (logged); drawing then does nothing.
    bool isReady() const;
    // The multisampling in use: 0 for none.
    int msaaSamples() const;

    void setLight(const DirectionalLight& light);
    const DirectionalLight& light() const;
    FontLibrary& fonts();

    // The camera's viewport is set to the drawable size.
    void beginFrame(const Camera& camera, Color clearColor);
    const Camera& camera() const;
    Vec2 screenSize() const;

    void drawMesh(const Mesh& mesh, const Material& material, const Mat4& model, int sortOrder = 0);
    void drawSprite(const SpriteDraw& sprite);
    // Camera-facing quads, one per live particle.
    void drawParticles(const ParticleEmitter& emitter, const ParticleLook& look);

    void drawUiRect(const UiRect& rect);
    void drawUiImage(const UiImage& image);
    void drawText(const UiText& text);
    TextLayout layoutText(const UiText& text);
    // Nested clips intersect; pixels outside the rect (x, y, width, height) are left alone.
    void pushUiClip(Vec4 rect);
    void popUiClip();

    void endFrame();
    // Shows the frame and hands every command of it to the driver, also where the
    // swap itself does nothing (an offscreen surface).
    void present();

    // The current back buffer, top row first; valid after endFrame and before present.
    std::optional<Image> readPixels() const;
    bool writeScreenshot(const std::string& path) const;

    RenderStats stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
