/*
 * Records a frame's draws in a queue and replays them through OpenGL ES when the frame ends.
 * beginFrame stores the camera and screen size that later draw calls measure depth against, so it
 * has to come first. The draw calls only queue items; endFrame sorts them, uploads the quads, then
 * draws opaque meshes, blended items and UI in turn before resolving any multisampled target into
 * the window. present then shows the result. GPU copies of meshes and textures live in caches that
 * are purged by resource id at both ends of the frame.
 */
#include "engine/render/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gpu_mesh_cache.h"
#include "engine/render/gl/gpu_texture_cache.h"
#include "engine/render/gl/shader_sources.h"
#include "engine/render/graphics_device.h"
#include "engine/render/procedural_image.h"
#include "engine/render/render_queue.h"
#include "engine/render/text_raster_cache.h"

namespace eng {
namespace {

const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Rects are x, y, width, height. (0, 0, 100, 50) with (80, 20, 60, 60) gives (80, 20, 20, 30).
// Rects that don't overlap give a zero size rather than a negative one, which glScissor would
// reject.
Vec4 intersectRects(Vec4 a, Vec4 b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return Vec4(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Leaves the window framebuffer bound, so a caller working on another framebuffer has to bind it
// afterwards, as resize does.
bool windowHasAlpha() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint alphaBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    return alphaBits > 0;
}

// A multisampled colour and depth target, resolved into the window each frame.
struct MultisampleTarget {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    // One or less means no multisampling. A failed build sets it to 0, so later frames don't try
    // again.
    int samples = 0;
    int width = 0;
    int height = 0;

    // Works on an empty target too, since GL ignores the name 0 in deletes. The sample count is
    // kept so that resize can rebuild.
    void destroy() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
        framebuffer = color = depth = 0;
        width = height = 0;
    }

    // Returns whether there is a multisampled framebuffer to draw into; on false the frame goes
    // straight to the window. Storage is rebuilt only when the size changes.
    bool resize(int w, int h) {
        if (samples <= 1 || (w == width && h == height && framebuffer != 0)) {
            return framebuffer != 0;
        }
        destroy();
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        // Resolving by blit needs the window buffer's own format.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, windowHasAlpha() ? GL_RGBA8 : GL_RGB8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            logWarning("Renderer: multisampled target incomplete, drawing without antialiasing");
            destroy();
            samples = 0;
            return false;
        }
        width = w;
        height = h;
        return true;
    }
};

} // namespace

struct Renderer::Impl {
    explicit Impl(GraphicsDevice& d, const RendererSettings& settings)
        : device(d), textCache(fonts, settings.textCacheCapacity) {}

    // Held by reference and used again in the destructor, so the device must outlive the renderer.
    GraphicsDevice& device;
    // True once all three shader programs are built; until then endFrame discards the queue
    // without drawing.
    bool ready = false;
    gl::GlProgram meshProgram;
    gl::GlProgram quadProgram;
    gl::GlProgram uiProgram;
    gl::GpuMeshCache meshes;
    gl::GpuTextureCache textures;
    // Bound whenever an item has no texture or the cache returns no GL name for it.
    TextureRef white;
    // Soft round texture for particles whose look has none.
    TextureRef dot;

    GLuint quadVao = 0, quadVertexBuffer = 0, quadIndexBuffer = 0;
    std::size_t quadVertexCapacity = 0; // bytes
    std::size_t quadIndexCapacity = 0; // quads
    GLuint uiVao = 0, uiVertexBuffer = 0;
    MultisampleTarget multisample;

    RenderQueue queue;
    Camera camera;
    DirectionalLight light;
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    Vec2 screen{1.0f};
    // Each entry is already intersected with those below it, so the top one alone gives the
    // scissor box.
    std::vector<Vec4> clipStack;
    // Must stay declared before textCache, which is constructed from it: members are initialised
    // in declaration order.
    FontLibrary fonts;
    TextRasterCache textCache;
    RenderStats frameStats;

    void createQuadBuffers();
    void reserveQuads(std::size_t quadCount);
    void drainReleased();
    GLuint bindTexture(const TextureRef& texture);
    void useMeshProgram(const Mat4& viewProjection);
    void drawMeshItem(const MeshItem& item);
    void drawUiItem(const UiItem& item);
    void applyClip();
    void addTextRuns(const UiText& text, const TextLayout& layout, Vec2 origin, int outline, Vec2 offset,
                     const Color* overrideColor);
};

// Records the vertex layouts for world quads and UI in two vertex array objects. The quad index
// buffer is bound while its array object is bound, so that object remembers it and later draws
// need only the one bind.
void Renderer::Impl::createQuadBuffers() {
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVertexBuffer);
    glGenBuffers(1, &quadIndexBuffer);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, byteOffset(offsetof(QuadVertex, color)));
    glBindVertexArray(0);

    // A unit square in triangle strip order. UI items all draw these same four vertices and differ
    // only in uniforms.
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

// Grows the quad buffers to hold at least quadCount quads. Growing discards the old vertex
// contents, so this has to run before the frame's vertices are uploaded. The array object is bound
// first because the index upload goes to whichever index buffer it holds.
void Renderer::Impl::reserveQuads(std::size_t quadCount) {
    glBindVertexArray(quadVao);
    const std::size_t bytes = quadCount * 4 * sizeof(QuadVertex);
    if (bytes > quadVertexCapacity) {
        // At least doubling keeps reallocations rare when the quad count creeps up from frame to
        // frame.
        quadVertexCapacity = std::max(bytes, quadVertexCapacity * 2);
        glBindBuffer(GL_ARRAY_BUFFER, quadVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertexCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (quadCount > quadIndexCapacity) {
        // A first call for 10 quads makes room for 256; a later one for 300 makes room for 512.
        quadIndexCapacity = std::max({quadCount, quadIndexCapacity * 2, std::size_t{256}});
        std::vector<std::uint32_t> indices;
        indices.reserve(quadIndexCapacity * 6);
        for (std::uint32_t q = 0; q < quadIndexCapacity; ++q) {
            const std::uint32_t v = q * 4;
            // Two triangles share the diagonal from the first corner to the third: quad 1 gives 4,
            // 5, 6 and 4, 6, 7. The pattern depends only on the quad number, so it is rewritten
            // only on growth.
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
}

// Frees the GPU copies of resources that have been released. The list holds bare ids with no kind,
// so each id is passed to both caches.
void Renderer::Impl::drainReleased() {
    for (ResourceId id : takeReleasedResourceIds()) {
        meshes.release(id);
        textures.release(id);
    }
}

GLuint Renderer::Impl::bindTexture(const TextureRef& texture) {
    GLuint name = texture ? textures.prepare(*texture) : 0;
    // Zero covers both an absent texture and one the cache could not prepare.
    if (name == 0) {
        name = textures.prepare(*white);
    }
    // The samplers are set to unit 0, so that unit must be active before the bind.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    return name;
}

// Makes the mesh program current and sets the uniforms shared by a whole pass. It must run before
// drawMeshItem, and again after another program has been in use.
void Renderer::Impl::useMeshProgram(const Mat4& viewProjection) {
    meshProgram.use();
    glUniformMatrix4fv(meshProgram.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Normalising a zero vector would divide by zero and spread NaN through the lighting, so a
    // direction this short is replaced by +Z.
    const Vec3 direction = glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : Vec3(0, 0, 1);
    glUniform3fv(meshProgram.uniform("uLightDirection"), 1, glm::value_ptr(direction));
    glUniform3f(meshProgram.uniform("uLightColor"), light.color.r, light.color.g, light.color.b);
    glUniform3f(meshProgram.uniform("uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform1i(meshProgram.uniform("uTexture"), 0);
}

// Expects the mesh program to be current. It binds the mesh's own vertex array, so quad drawing
// has to bind its array again afterwards.
void Renderer::Impl::drawMeshItem(const MeshItem& item) {
    const gl::GpuMesh* gpu = meshes.prepare(*item.mesh);
    // A mesh the cache cannot supply is skipped and left out of the counters.
    if (gpu == nullptr) {
        return;
    }
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling: a
    // model stretched 2 times along x scales the normal's x by 0.5.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(meshProgram.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(meshProgram.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const Material& m = item.material;
    glUniform4f(meshProgram.uniform("uUvTransform"), m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                m.textureOffset.y);
    glUniform4fv(meshProgram.uniform("uColor"), 1, glm::value_ptr(m.color));
    glUniform1i(meshProgram.uniform("uLit"), m.shader == ShaderKind::Lit ? 1 : 0);
    bindTexture(m.texture);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++frameStats.drawCalls;
    ++frameStats.meshesDrawn;
}

// Sets the scissor from the top of the clip stack; with an empty stack the whole target is
// drawable.
void Renderer::Impl::applyClip() {
    if (clipStack.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Clip rects count y from the top. On a screen 600 high, a clip at y 20 with height 50 starts
    // at 600 - 20 - 50 = 530 from the bottom.
    const Vec4 c = clipStack.back();
    glEnable(GL_SCISSOR_TEST);
    // Scissor boxes count from the bottom-left corner.
    glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(screen.y - c.y - c.w)),
              static_cast<GLsizei>(std::ceil(c.z)), static_cast<GLsizei>(std::ceil(c.w)));
}

// Plays back one UI item, expecting the UI program and vertex array to be bound already. Clip
// changes are queue items too, so they affect just the shapes submitted after them.
void Renderer::Impl::drawUiItem(const UiItem& item) {
    if (item.kind == UiItem::Kind::PushClip) {
        // A nested clip can only shrink the area: it is cut to the clip already in force.
        clipStack.push_back(clipStack.empty() ? item.clip : intersectRects(clipStack.back(), item.clip));
        applyClip();
        return;
    }
    if (item.kind == UiItem::Kind::PopClip) {
        // A pop without a matching push is ignored.
        if (!clipStack.empty()) {
            clipStack.pop_back();
        }
        applyClip();
        return;
    }
    const UiRect& r = item.rect;
    const bool shadow = r.shadowColor.a > 0.0f;
    // The shadow's softness plus its larger offset component are added to a base of 1: softness 8
    // with offset (3, -6) gives 1 + 8 + 6 = 15. Without a shadow it stays 1.
    const float expand =
        1.0f + (shadow ? r.shadowSoftness + std::max(std::abs(r.shadowOffset.x), std::abs(r.shadowOffset.y)) : 0.0f);
    glUniform4f(uiProgram.uniform("uRect"), r.position.x, r.position.y, r.size.x, r.size.y);
    glUniform1f(uiProgram.uniform("uExpand"), expand);
    glUniform1f(uiProgram.uniform("uRotation"), r.rotationDegrees * kDegToRad);
    glUniform1f(uiProgram.uniform("uRadius"), r.cornerRadius);
    glUniform1f(uiProgram.uniform("uOutline"), r.outlineWidth);
    glUniform4fv(uiProgram.uniform("uFill"), 1, glm::value_ptr(r.fill));
    // A negative bottom alpha marks a plain fill; zero or more turns the gradient on, so a fade to
    // fully transparent still counts as one.
    glUniform1i(uiProgram.uniform("uGradient"), r.fillBottom.a >= 0.0f ? 1 : 0);
    glUniform4fv(uiProgram.uniform("uFillBottom"), 1, glm::value_ptr(r.fillBottom));
    glUniform4fv(uiProgram.uniform("uOutlineColor"), 1, glm::value_ptr(r.outlineColor));
    glUniform4fv(uiProgram.uniform("uShadowColor"), 1, glm::value_ptr(shadow ? r.shadowColor : Color(0.0f)));
    glUniform2f(uiProgram.uniform("uShadowOffset"), r.shadowOffset.x, r.shadowOffset.y);
    glUniform1f(uiProgram.uniform("uShadowSoftness"), r.shadowSoftness);
    glUniform1i(uiProgram.uniform("uTextured"), item.texture ? 1 : 0);
    glUniform4fv(uiProgram.uniform("uUvRect"), 1, glm::value_ptr(item.uvRect));
    glUniform1i(uiProgram.uniform("uFillMode"), static_cast<int>(item.fill));
    glUniform1f(uiProgram.uniform("uFillAmount"), std::clamp(item.fillAmount, 0.0f, 1.0f));
    glUniform1i(uiProgram.uniform("uFillFromEnd"), item.fillFromEnd ? 1 : 0);
    bindTexture(item.texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++frameStats.drawCalls;
    ++frameStats.uiItemsDrawn;
}

// Queues one pass of a laid-out text, one UI item per run. The outline width shifts each picture
// up and left by that many pixels, so outlined and plain passes of the same run line up. A null
// overrideColor means each span keeps its own colour.
void Renderer::Impl::addTextRuns(const UiText& text, const TextLayout& layout, Vec2 origin, int outline, Vec2 offset,
                                 const Color* overrideColor) {
    for (const TextRun& run : layout.runs) {
        const TextSpan& span = text.spans[run.span];
        TextureRef texture = textCache.get(run.text, text.layout.role, span.size, span.bold, outline);
        // Runs for which the cache has no picture are skipped.
        if (!texture) {
            continue;
        }
        UiItem item;
        item.texture = texture;
        // Whole pixels keep glyphs crisp.
        item.rect.position = glm::round(origin + run.position + offset) - Vec2(static_cast<float>(outline));
        // Drawn at the texture's own size, so one texel covers one pixel.
        item.rect.size = Vec2(texture->width(), texture->height());
        // The span's alpha scales the override's alpha, so a fading span fades its shadow and
        // outline too: 0.5 times 0.5 gives 0.25.
        item.rect.fill =
            overrideColor != nullptr ? Color(Vec3(*overrideColor), overrideColor->a * span.color.a) : span.color;
        // Text shadows are separate passes, so the rect's own shadow is switched off.
        item.rect.shadowColor = Color(0.0f);
        queue.addUi(std::move(item));
    }
}

Renderer::Renderer(GraphicsDevice& device, const RendererSettings& settings)
    : impl_(std::make_unique<Impl>(device, settings)) {
    // Registered before this renderer creates its own textures, and removed only after they are
    // gone.
    addResourceReleaseListener();
    Impl& r = *impl_;
    // The GL calls below need this device's context to be current.
    device.makeCurrent();
    // Building stops at the first program that fails. The buffers and textures are still created,
    // so the other methods can run on a renderer that is not ready.
    r.ready = r.meshProgram.build("mesh", gl::kMeshVertexShader, gl::kMeshFragmentShader) &&
        r.quadProgram.build("quad", gl::kQuadVertexShader, gl::kQuadFragmentShader) &&
        r.uiProgram.build("ui", gl::kUiVertexShader, gl::kUiFragmentShader);
    r.createQuadBuffers();
    r.white =
        Texture::create(Image(1, 1, Color(1.0f)), TextureSettings{TextureFilter::Nearest, TextureWrap::Clamp, false});
    // Only the alpha falls off; the colour stays white to the edge, so a tinted dot fades without
    // darkening.
    r.dot = Texture::create(makeRadialGradient(64, Color(1.0f), Color(1.0f, 1.0f, 1.0f, 0.0f)));
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Capped at what the GPU supports. The target itself is first built in endFrame, once a frame
    // size is known.
    r.multisample.samples = std::min(settings.msaaSamples, static_cast<int>(maxSamples));
}

Renderer::~Renderer() {
    Impl& r = *impl_;
    // Must come first: the deletes below act on the current context.
    r.device.makeCurrent();
    r.queue.clear();
    r.multisample.destroy();
    glDeleteVertexArrays(1, &r.quadVao);
    glDeleteBuffers(1, &r.quadVertexBuffer);
    glDeleteBuffers(1, &r.quadIndexBuffer);
    glDeleteVertexArrays(1, &r.uiVao);
    glDeleteBuffers(1, &r.uiVertexBuffer);
    r.meshes.releaseAll();
    r.textures.releaseAll();
    // The white and dot references are dropped here, while the release listener is still
    // registered.
    impl_.reset();
    removeResourceReleaseListener();
}

bool Renderer::isReady() const { return impl_->ready; }
void Renderer::setLight(const DirectionalLight& light) { impl_->light = light; }
const DirectionalLight& Renderer::light() const { return impl_->light; }
FontLibrary& Renderer::fonts() { return impl_->fonts; }
const Camera& Renderer::camera() const { return impl_->camera; }
Vec2 Renderer::screenSize() const { return impl_->screen; }

void Renderer::beginFrame(const Camera& camera, Color clearColor) {
    Impl& r = *impl_;
    // The clear on the next line can drop the last reference to a texture, which this drain is too
    // early to see; the one in endFrame picks it up.
    r.drainReleased();
    r.queue.clear();
    r.clipStack.clear();
    // A window with no drawable area counts as 1 by 1, which keeps the camera's viewport size
    // above zero.
    r.screen = glm::max(r.device.drawableSize(), Vec2(1.0f));
    r.camera = camera;
    // Set on the stored copy, so the caller's camera is untouched.
    r.camera.setViewportSize(r.screen);
    r.clearColor = clearColor;
}

// The mesh is queued by address and read in endFrame, while the material and matrix are copied.
void Renderer::drawMesh(const Mesh& mesh, const Material& material, const Mat4& model, int sortOrder) {
    Impl& r = *impl_;
    // Distance along the view direction to the model's origin, ignoring sideways offset: with the
    // camera at zero facing (0, 0, -1), a model at (3, 0, -10) has depth 10.
    const float depth = glm::dot(Vec3(model[3]) - r.camera.position, r.camera.forward());
    // The final 0 is a sequence number that addMesh overwrites.
    r.queue.addMesh(MeshItem{&mesh, material, model, sortOrder, depth, 0});
}

void Renderer::drawSprite(const SpriteDraw& draw) {
    Impl& r = *impl_;
    const Sprite& s = draw.sprite;
    const Vec2 size = s.size();
    // The pivot is a fraction of the size and lands on the local origin: pivot (0.5, 0) with size
    // (2, 4) spans (-1, 0) to (1, 4).
    const Vec2 lo = -s.pivot * size, hi = (Vec2(1.0f) - s.pivot) * size;
    // This rect holds two opposite corners, not a corner and a size.
    float u0 = s.uvRect.x, v0 = s.uvRect.y, u1 = s.uvRect.z, v1 = s.uvRect.w;
    if (draw.flipX) {
        // Flipping swaps texture coordinates and leaves the corners alone, so the pivot and
        // outline of the sprite don't move.
        std::swap(u0, u1);
    }
    if (draw.flipY) {
        std::swap(v0, v1);
    }
    const Rgba8 color = toRgba8(draw.tint);
    auto corner = [&](float x, float y, float u, float v) {
        return QuadVertex{Vec3(draw.transform * Vec4(x, y, 0.0f, 1.0f)), Vec2(u, v), color};
    };
    // The corner order must match the index pattern in reserveQuads, which splits the quad between
    // the first and third corner.
    const std::vector<QuadVertex> corners{corner(lo.x, lo.y, u0, v0), corner(hi.x, lo.y, u1, v0),
                                          corner(hi.x, hi.y, u1, v1), corner(lo.x, hi.y, u0, v1)};
    const float depth = glm::dot(Vec3(draw.transform[3]) - r.camera.position, r.camera.forward());
    r.queue.addQuads(corners, s.texture ? s.texture : r.white, draw.blend, draw.sortOrder, depth);
}

// Turns an emitter's particles into camera-facing quads queued as one blended item. Within it they
// draw in the emitter's order and are not sorted by depth.
void Renderer::drawParticles(const ParticleEmitter& emitter, const ParticleLook& look) {
    Impl& r = *impl_;
    if (emitter.particles().empty()) {
        return;
    }
    const Vec3 right = r.camera.right(), up = r.camera.up();
    std::vector<QuadVertex> corners;
    corners.reserve(emitter.particles().size() * 4);
    for (const Particle& p : emitter.particles()) {
        const float angle = p.rotationDegrees * kDegToRad;
        const float c = std::cos(angle), s = std::sin(angle);
        // Half-length quad axes, turned within the camera plane. At 90 degrees the cosine is 0 and
        // the sine 1, so ax points along up and ay along minus right.
        const Vec3 ax = (right * c + up * s) * (p.size * 0.5f);
        const Vec3 ay = (up * c - right * s) * (p.size * 0.5f);
        const Rgba8 color = toRgba8(p.color);
        corners.push_back({p.position - ax - ay, Vec2(0.0f, 0.0f), color});
        corners.push_back({p.position + ax - ay, Vec2(1.0f, 0.0f), color});
        corners.push_back({p.position + ax + ay, Vec2(1.0f, 1.0f), color});
        corners.push_back({p.position - ax + ay, Vec2(0.0f, 1.0f), color});
    }
    // One depth, taken at the emitter's position, places the whole batch among the other blended
    // items.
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
    item.rect.shadowColor = Color(0.0f);
    item.texture = image.texture;
    item.uvRect = image.uvRect;
    item.fill = image.fill;
    item.fillAmount = image.fillAmount;
    item.fillFromEnd = image.fillFromEnd;
    impl_->queue.addUi(std::move(item));
}

// The eng:: prefix is needed: inside the class the plain name finds this member instead of the
// free function.
TextLayout Renderer::layoutText(const UiText& text) { return eng::layoutText(text.spans, text.layout, impl_->fonts); }

// Queues up to three passes over one shared layout. UI items paint in submission order, so the
// shadow goes first, then the outline, and the fill last on top.
void Renderer::drawText(const UiText& text) {
    Impl& r = *impl_;
    const TextLayout layout = layoutText(text);
    // Whole pixels only: 1.5 becomes 2, while 0.4 and negative widths become 0 and skip the
    // outline pass.
    const int outline = static_cast<int>(std::lround(std::max(text.outlineWidth, 0.0f)));
    if (text.shadowColor.a > 0.0f) {
        // Uses the outline width as well, so the shadow has the shape of the outlined text.
        r.addTextRuns(text, layout, text.position, outline, text.shadowOffset, &text.shadowColor);
    }
    if (outline > 0) {
        r.addTextRuns(text, layout, text.position, outline, Vec2(0.0f), &text.outlineColor);
    }
    r.addTextRuns(text, layout, text.position, 0, Vec2(0.0f), nullptr);
}

// Takes effect at this point in the UI order when endFrame replays the queue, and lasts until the
// matching popUiClip.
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

void Renderer::endFrame() {
    Impl& r = *impl_;
    // Reset before the ready check, so a skipped frame reports zeros instead of the previous
    // counts.
    r.frameStats.drawCalls = r.frameStats.meshesDrawn = r.frameStats.quadsDrawn = r.frameStats.uiItemsDrawn = 0;
    if (!r.ready) {
        r.queue.clear();
        return;
    }
    r.drainReleased();
    r.queue.sort();
    const int width = static_cast<int>(r.screen.x), height = static_cast<int>(r.screen.y);
    // Resizing can change the framebuffer binding, so it has to come before the bind below.
    const bool multisampled = r.multisample.resize(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? r.multisample.framebuffer : 0);
    glViewport(0, 0, width, height);
    // Clears obey the scissor box and the depth mask, so both are reset before glClear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glClearColor(r.clearColor.r, r.clearColor.g, r.clearColor.b, r.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Mat4 viewProjection = r.camera.viewProjection();

    // Opaque world.
    glEnable(GL_DEPTH_TEST);
    // Letting equal depths pass means a coplanar mesh with a higher sort order shows over an
    // earlier one.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    r.useMeshProgram(viewProjection);
    for (const MeshItem& item : r.queue.opaque()) {
        r.drawMeshItem(item);
    }

    // Blended world: tested against the opaque depth, not written.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    const auto& quads = r.queue.quadVertices();
    if (!quads.empty()) {
        // Has to precede the upload, since growing replaces the vertex storage.
        r.reserveQuads(quads.size() / 4);
        glBindBuffer(GL_ARRAY_BUFFER, r.quadVertexBuffer);
        // All the frame's quads go up in one upload; each blended item then draws its own range of
        // them.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads.size() * sizeof(QuadVertex)), quads.data());
    }
    // Remembers which program was set up last, so runs of the same kind skip the setup. Starting
    // at None forces it for the first item.
    enum class Bound { None, Mesh, Quad } bound = Bound::None;
    for (const BlendedItem& item : r.queue.blended()) {
        if (item.blend == BlendMode::Additive) {
            // Adds the colour weighted by its alpha and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            // Alpha gets its own factors so that coverage adds up: 0.5 over an opaque pixel gives
            // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        if (item.mesh) {
            if (bound != Bound::Mesh) {
                r.useMeshProgram(viewProjection);
                bound = Bound::Mesh;
            }
            r.drawMeshItem(*item.mesh);
            continue;
        }
        if (bound != Bound::Quad) {
            r.quadProgram.use();
            glUniformMatrix4fv(r.quadProgram.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform1i(r.quadProgram.uniform("uTexture"), 0);
            glBindVertexArray(r.quadVao);
            bound = Bound::Quad;
        }
        r.bindTexture(item.texture);
        // Six indices per quad, with the offset in bytes: a run starting at quad 2 begins at 2 * 6
        // * 4 = 48. The indices count from the start of the shared vertex buffer, so no base
        // vertex is needed.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.quadCount * 6), GL_UNSIGNED_INT,
                       byteOffset(static_cast<std::size_t>(item.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++r.frameStats.drawCalls;
        r.frameStats.quadsDrawn += static_cast<int>(item.quadCount);
    }

    // UI: premultiplied output from the shader, painter's order.
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    r.uiProgram.use();
    glUniform2f(r.uiProgram.uniform("uScreen"), r.screen.x, r.screen.y);
    glUniform1i(r.uiProgram.uniform("uTexture"), 0);
    glBindVertexArray(r.uiVao);
    r.clipStack.clear();
    for (const UiItem& item : r.queue.ui()) {
        r.drawUiItem(item);
    }
    r.clipStack.clear();
    // A push left without its pop would still have the scissor on here, and that would crop the
    // blit below.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);

    if (multisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.multisample.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A multisample resolve needs equal source and target rectangles. Only colour is copied,
        // as nothing reads the window's depth afterwards.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The queue keeps its textures alive until the next frame starts.
}

// Kept apart from endFrame so that readPixels can run in between; after a swap the back buffer's
// contents are not guaranteed.
void Renderer::present() { impl_->device.swapBuffers(); }

std::optional<Image> Renderer::readPixels() const {
    const Vec2 size = impl_->device.drawableSize();
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    Image image(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Empties errors left by earlier calls, so the check after the read reports only the read
    // itself.
    while (glGetError() != GL_NO_ERROR) {}
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.bytes().data());
    if (glGetError() != GL_NO_ERROR) {
        logError("Renderer: cannot read the framebuffer back");
        return std::nullopt;
    }
    // GL returns the bottom row first, while the image stores the top row first.
    image.flipVertically();
    // The UI blend leaves partial alpha behind; a screenshot is opaque.
    for (std::size_t i = 3; i < image.bytes().size(); i += 4) {
        image.bytes()[i] = 255;
    }
    return image;
}

bool Renderer::writeScreenshot(const std::string& path) const {
    auto image = readPixels();
    // Stops at a failed read, so nothing is written then.
    return image && image->writePng(path);
}

// Draw counters come from the last endFrame, while the cache figures are read at the moment of the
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
