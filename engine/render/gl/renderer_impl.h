#pragma once
// The renderer's state behind its public face, shared by its parts:
//   renderer.cpp             building and tearing down programs and buffers, the multisampling choice, stats
//   renderer_submission.cpp  beginFrame and the draw calls that fill the render queue (no drawing)
//   renderer_passes.cpp      endFrame: the frame's target and the opaque, blended and UI passes
//   renderer_frame_end.cpp   present (the frame's end for the driver, frames in flight) and reading it back
#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gpu_mesh_cache.h"
#include "engine/render/gl/gpu_texture_cache.h"
#include "engine/render/gl/multisample_target.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/text_raster_cache.h"

namespace eng {

struct Renderer::Impl {
    explicit Impl(GraphicsDevice& d, const RendererSettings& settings)
        : device(d), textCache(fonts, settings.textCacheCapacity) {}

    GraphicsDevice& device;
    bool ready = false;
    gl::GlProgram meshProgram;
    gl::GlProgram quadProgram;
    gl::GlProgram uiProgram;
    gl::GpuMeshCache meshes;
    gl::GpuTextureCache textures;
    TextureRef white;
    TextureRef dot;

    GLuint quadVao = 0, quadVertexBuffer = 0, quadIndexBuffer = 0;
    std::size_t quadVertexCapacity = 0; // bytes
    std::size_t quadIndexCapacity = 0; // quads
    GLuint uiVao = 0, uiVertexBuffer = 0;
    gl::MultisampleTarget multisample;
    GLsync previousFrameDone = nullptr; // the fence after the last presented frame

    RenderQueue queue;
    Camera camera;
    DirectionalLight light;
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    Vec2 screen{1.0f};
    std::vector<Vec4> clipStack;
    FontLibrary fonts;
    TextRasterCache textCache;
    RenderStats frameStats;

    // renderer.cpp
    void createQuadBuffers();
    void destroyBuffers();
    // renderer_passes.cpp
    void reserveQuads(std::size_t quadCount);
    void drainReleased();
    GLuint bindTexture(const TextureRef& texture);
    void useMeshProgram(const Mat4& viewProjection);
    void drawMeshItem(const MeshItem& item);
    void drawBlendedItems(const Mat4& viewProjection);
    void drawUiItem(const UiItem& item);
    void applyClip();
    // renderer_submission.cpp
    void addTextRuns(const UiText& text, const TextLayout& layout, Vec2 origin, int outline, Vec2 offset,
                     const Color* overrideColor);
};

} // namespace eng
