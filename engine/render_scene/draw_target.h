#pragma once
// Where the scene's drawing goes: the GL renderer in a window, or a recorder in
// headless runs and tests. The calls mirror the renderer's frame API.
#include "engine/render/draw_commands.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_emitter.h"

namespace eng {

class Renderer;

class DrawTarget {
public:
    virtual ~DrawTarget() = default;
    virtual void drawMesh(const Mesh& mesh, const Material& material, const Mat4& model, int sortOrder) = 0;
    virtual void drawSprite(const SpriteDraw& sprite) = 0;
    virtual void drawParticles(const ParticleEmitter& emitter, const ParticleLook& look) = 0;
    virtual void drawUiRect(const UiRect& rect) = 0;
    virtual void drawUiImage(const UiImage& image) = 0;
    virtual void drawText(const UiText& text) = 0;
    virtual void pushUiClip(Vec4 rect) = 0;
    virtual void popUiClip() = 0;
};

// Forwards to the GL renderer.
class RendererTarget final : public DrawTarget {
public:
    explicit RendererTarget(Renderer& renderer) : renderer_(renderer) {}
    void drawMesh(const Mesh& mesh, const Material& material, const Mat4& model, int sortOrder) override;
    void drawSprite(const SpriteDraw& sprite) override;
    void drawParticles(const ParticleEmitter& emitter, const ParticleLook& look) override;
    void drawUiRect(const UiRect& rect) override;
    void drawUiImage(const UiImage& image) override;
    void drawText(const UiText& text) override;
    void pushUiClip(Vec4 rect) override;
    void popUiClip() override;

private:
    Renderer& renderer_;
};

// Counts what would be drawn; keeps the texts (tests read them).
class RecordingTarget final : public DrawTarget {
public:
    int meshes = 0, sprites = 0, particleEffects = 0, rects = 0, images = 0;
    std::vector<std::string> texts;
    void clear() { *this = RecordingTarget(); }
    void drawMesh(const Mesh&, const Material&, const Mat4&, int) override { ++meshes; }
    void drawSprite(const SpriteDraw&) override { ++sprites; }
    void drawParticles(const ParticleEmitter&, const ParticleLook&) override { ++particleEffects; }
    void drawUiRect(const UiRect&) override { ++rects; }
    void drawUiImage(const UiImage&) override { ++images; }
    void drawText(const UiText& text) override;
    void pushUiClip(Vec4) override {}
    void popUiClip() override {}
};

} // namespace eng
