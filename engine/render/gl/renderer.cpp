// The renderer's lifetime: building its programs, buffers and standard textures
// on the device, choosing the multisampling, tearing it all down (with the last
// frame's fence); plain accessors and the stats.
#include "engine/render/renderer.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl/graphics_device.h"
#include "engine/render/gl/renderer_impl.h"
#include "engine/render/gl/shader_sources.h"
#include "engine/render/multisample_choice.h"
#include "engine/render/procedural_image.h"

namespace eng {
namespace {

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as a
// byte offset into that buffer.
const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// glGetString returns null on an error, which std::string must not be built from.
std::string rendererName() {
    const GLubyte* name = glGetString(GL_RENDERER);
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

} // namespace

// The quad buffers get names and a vertex layout here but no storage; reserveQuads allocates that
// once a frame has quads. The UI buffer is filled once and stays as it is.
void Renderer::Impl::createQuadBuffers() {
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVertexBuffer);
    glGenBuffers(1, &quadIndexBuffer);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVertexBuffer);
    // The index buffer binding is stored in the bound vertex array, so quadVao has to be bound
    // first. The vertex buffer is captured by each glVertexAttribPointer call instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, byteOffset(offsetof(QuadVertex, color)));
    glBindVertexArray(0);

    // Corners in triangle strip order. The UI vertex shader stretches this unit square over each
    // rect.
    const float corners[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVertexBuffer);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

// Needs the context current. Destroying the multisample target here leaves its own destructor with
// nothing to delete.
void Renderer::Impl::destroyBuffers() {
    if (previousFrameDone != nullptr) {
        glDeleteSync(previousFrameDone);
        previousFrameDone = nullptr;
    }
    multisample.destroy();
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadVertexBuffer);
    glDeleteBuffers(1, &quadIndexBuffer);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteBuffers(1, &uiVertexBuffer);
}

Renderer::Renderer(GraphicsDevice& device, const RendererSettings& settings)
    : impl_(std::make_unique<Impl>(device, settings)) {
    addResourceReleaseListener();
    Impl& r = *impl_;
    device.makeCurrent();
    // The chain stops at the first program that fails to build. ready is then false and endFrame
    // draws nothing.
    r.ready = r.meshProgram.build("mesh", gl::kMeshVertexShader, gl::kMeshFragmentShader) &&
        r.quadProgram.build("quad", gl::kQuadVertexShader, gl::kQuadFragmentShader) &&
        r.uiProgram.build("ui", gl::kUiVertexShader, gl::kUiFragmentShader);
    r.createQuadBuffers();
    // Multiplying by white changes nothing, so bindTexture can use this texel wherever a texture
    // is missing and the shaders need no untextured variant.
    r.white =
        Texture::create(Image(1, 1, Color(1.0f)), TextureSettings{TextureFilter::Nearest, TextureWrap::Clamp, false});
    r.dot = Texture::create(makeRadialGradient(64, Color(1.0f), Color(1.0f, 1.0f, 1.0f, 0.0f)));

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const std::string name = rendererName();
    // samples() is read back below because setSamples turns a count of 1 or less into 0.
    r.multisample.setSamples(chooseMultisampleSamples(name, settings.msaaSamples, maxSamples));
    if (r.multisample.samples() > 1) {
        logDebug("Renderer: " + std::to_string(r.multisample.samples()) + "x multisampling");
    } else {
        logDebug(std::string("Renderer: no multisampling") +
                 (!settings.msaaSamples && isSoftwareRasterizer(name) ? " on a software rasteriser" : ""));
    }
}

// The order matters: the context is made current before any GL object goes, and the caches are
// emptied while it still is. The programs and the white and dot textures go with impl_, and the
// release listener is removed after them.
Renderer::~Renderer() {
    Impl& r = *impl_;
    r.device.makeCurrent();
    r.queue.clear();
    r.destroyBuffers();
    r.meshes.releaseAll();
    r.textures.releaseAll();
    impl_.reset();
    removeResourceReleaseListener();
}

bool Renderer::isReady() const { return impl_->ready; }
int Renderer::msaaSamples() const { return impl_->multisample.samples(); }
void Renderer::setLight(const DirectionalLight& light) { impl_->light = light; }
const DirectionalLight& Renderer::light() const { return impl_->light; }
FontLibrary& Renderer::fonts() { return impl_->fonts; }
const Camera& Renderer::camera() const { return impl_->camera; }
Vec2 Renderer::screenSize() const { return impl_->screen; }

// The draw counters come from the last endFrame, which resets them, so between beginFrame and
// endFrame they still describe the previous frame. The cache figures are read at the time of the
// call.
RenderStats Renderer::stats() const {
    RenderStats s = impl_->frameStats;
    s.meshBufferAllocations = impl_->meshes.stats().bufferAllocations;
    s.meshUploads = impl_->meshes.stats().uploads;
    s.textureUploads = impl_->textures.uploads();
    s.textRasterizations = impl_->textCache.rasterizations();
    s.gpuMeshes = impl_->meshes.size();
    s.gpuTextures = impl_->textures.size();
    s.cachedTexts = impl_->textCache.size();
    return s;
}

} // namespace eng
