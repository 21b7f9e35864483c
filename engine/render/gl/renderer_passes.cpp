// endFrame: the frame's target (the multisampled one or the window), then the
// passes over the sorted render queue: the opaque world, the blended world
// (sprites, particles, transparent meshes) and the UI, then the resolve into the
// window. Also the GL helpers the passes share: streamed quad buffers, texture
// binding, the mesh program's uniforms, UI clipping.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/renderer_impl.h"

namespace eng {
namespace {

// glDrawElements takes its start in the bound index buffer as a pointer holding a byte offset.
const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Rects are x, y, width, height. (0, 0, 100, 50) and (80, 20, 100, 100) give (80, 20, 20, 30).
// Rects that do not overlap give a zero size, never a negative one, which glScissor would reject.
Vec4 intersectRects(Vec4 a, Vec4 b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return Vec4(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

} // namespace

// Binds quadVao and leaves it bound; the index upload below depends on that, since
// GL_ELEMENT_ARRAY_BUFFER belongs to the vertex array.
void Renderer::Impl::reserveQuads(std::size_t quadCount) {
    glBindVertexArray(quadVao);
    const std::size_t bytes = quadCount * 4 * sizeof(QuadVertex);
    if (bytes > quadVertexCapacity) {
        // At least doubling keeps a slowly growing scene from reallocating every frame. The new
        // storage has no contents, so vertices are uploaded after this call.
        quadVertexCapacity = std::max(bytes, quadVertexCapacity * 2);
        glBindBuffer(GL_ARRAY_BUFFER, quadVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertexCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (quadCount > quadIndexCapacity) {
        // The index pattern is the same for any quads, so it is rebuilt only when the capacity
        // grows, and starts at 256 quads or more.
        quadIndexCapacity = std::max({quadCount, quadIndexCapacity * 2, std::size_t{256}});
        std::vector<std::uint32_t> indices;
        indices.reserve(quadIndexCapacity * 6);
        for (std::uint32_t q = 0; q < quadIndexCapacity; ++q) {
            // Quad 1 starts at vertex 4 and gets indices 4, 5, 6, 4, 6, 7, so the four corners
            // must be submitted in order around the edge.
            const std::uint32_t v = q * 4;
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
}

void Renderer::Impl::drainReleased() {
    // An id does not say here whether it was a mesh or a texture, so both caches are asked to
    // release it.
    for (ResourceId id : takeReleasedResourceIds()) {
        meshes.release(id);
        textures.release(id);
    }
}

// A null texture, or one for which prepare returns 0, falls back to white. The texture goes to
// unit 0, which is what the programs' uTexture is set to.
GLuint Renderer::Impl::bindTexture(const TextureRef& texture) {
    GLuint name = texture ? textures.prepare(*texture) : 0;
    if (name == 0) {
        name = textures.prepare(*white);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    return name;
}

void Renderer::Impl::useMeshProgram(const Mat4& viewProjection) {
    meshProgram.use();
    glUniformMatrix4fv(meshProgram.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Normalising a zero vector would divide by zero and spread NaN through the lighting, so a
    // near-zero direction becomes +z.
    const Vec3 direction = glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : Vec3(0, 0, 1);
    glUniform3fv(meshProgram.uniform("uLightDirection"), 1, glm::value_ptr(direction));
    glUniform3f(meshProgram.uniform("uLightColor"), light.color.r, light.color.g, light.color.b);
    glUniform3f(meshProgram.uniform("uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform1i(meshProgram.uniform("uTexture"), 0);
}

void Renderer::Impl::drawMeshItem(const MeshItem& item) {
    const gl::GpuMesh* gpu = meshes.prepare(*item.mesh);
    // A mesh that cannot be prepared is skipped and not counted in the stats.
    if (gpu == nullptr) {
        return;
    }
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling: a
    // scale of (2, 1, 1) multiplies normals by (0.5, 1, 1). The fragment shader restores their
    // length.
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

// Tested against the opaque depth, not written; meshes and quads interleave in queue order.
void Renderer::Impl::drawBlendedItems(const Mat4& viewProjection) {
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    const auto& quads = queue.quadVertices();
    if (!quads.empty()) {
        // The whole frame's quads are uploaded at once, before the loop; each item then draws its
        // own range of them.
        reserveQuads(quads.size() / 4);
        glBindBuffer(GL_ARRAY_BUFFER, quadVertexBuffer);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads.size() * sizeof(QuadVertex)), quads.data());
    }
    enum class Bound { None, Mesh, Quad } bound = Bound::None;
    for (const BlendedItem& item : queue.blended()) {
        if (item.blend == BlendMode::Additive) {
            // Additive blending adds colour weighted by source alpha and keeps the destination's
            // alpha.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        if (item.mesh) {
            // Programs are switched only when the item kind changes. drawMeshItem binds the mesh's
            // own vertex array, so the next quad item has to bind quadVao again.
            if (bound != Bound::Mesh) {
                useMeshProgram(viewProjection);
                bound = Bound::Mesh;
            }
            drawMeshItem(*item.mesh);
            continue;
        }
        if (bound != Bound::Quad) {
            quadProgram.use();
            glUniformMatrix4fv(quadProgram.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform1i(quadProgram.uniform("uTexture"), 0);
            glBindVertexArray(quadVao);
            bound = Bound::Quad;
        }
        bindTexture(item.texture);
        // Six indices of four bytes per quad: firstQuad 3 with quadCount 2 draws 12 indices from
        // byte 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.quadCount * 6), GL_UNSIGNED_INT,
                       byteOffset(static_cast<std::size_t>(item.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++frameStats.drawCalls;
        frameStats.quadsDrawn += static_cast<int>(item.quadCount);
    }
}

void Renderer::Impl::applyClip() {
    if (clipStack.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The top entry is already cut to the clips around it, so it is enough by itself. On a screen
    // 600 high, a clip with y 20 and height 30 gets a box starting at 600 - 20 - 30 = 550.
    const Vec4 c = clipStack.back();
    glEnable(GL_SCISSOR_TEST);
    // Scissor boxes count from the bottom-left corner.
    glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(screen.y - c.y - c.w)),
              static_cast<GLsizei>(std::ceil(c.z)), static_cast<GLsizei>(std::ceil(c.w)));
}

void Renderer::Impl::drawUiItem(const UiItem& item) {
    if (item.kind == UiItem::Kind::PushClip) {
        // A nested clip can shrink the visible area but not widen it.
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
    // One pixel leaves room for the antialiased edge, and a shadow adds its reach: softness 8 and
    // offset (2, -5) give 1 + 8 + 5 = 14 pixels on every side.
    const float expand =
        1.0f + (shadow ? r.shadowSoftness + std::max(std::abs(r.shadowOffset.x), std::abs(r.shadowOffset.y)) : 0.0f);
    glUniform4f(uiProgram.uniform("uRect"), r.position.x, r.position.y, r.size.x, r.size.y);
    glUniform1f(uiProgram.uniform("uExpand"), expand);
    glUniform1f(uiProgram.uniform("uRotation"), r.rotationDegrees * kDegToRad);
    glUniform1f(uiProgram.uniform("uRadius"), r.cornerRadius);
    glUniform1f(uiProgram.uniform("uOutline"), r.outlineWidth);
    glUniform4fv(uiProgram.uniform("uFill"), 1, glm::value_ptr(r.fill));
    // A negative alpha in fillBottom means a plain fill without a gradient.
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

void Renderer::endFrame() {
    Impl& r = *impl_;
    // Reset before the ready check, so a renderer without working programs reports zeros.
    r.frameStats.drawCalls = r.frameStats.meshesDrawn = r.frameStats.quadsDrawn = r.frameStats.uiItemsDrawn = 0;
    if (!r.ready) {
        r.queue.clear();
        return;
    }
    r.drainReleased();
    r.queue.sort();
    const int width = static_cast<int>(r.screen.x), height = static_cast<int>(r.screen.y);
    // resize leaves framebuffer 0 bound when it builds a target, so the frame's framebuffer is
    // bound after it. On false the frame goes straight to the window.
    const bool multisampled = r.multisample.resize(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? r.multisample.framebuffer() : 0);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, so both are reset before clearing.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glClearColor(r.clearColor.r, r.clearColor.g, r.clearColor.b, r.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Mat4 viewProjection = r.camera.viewProjection();

    // Opaque world.
    glEnable(GL_DEPTH_TEST);
    // With LEQUAL, a surface at the same depth as an earlier one is drawn over it.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    r.useMeshProgram(viewProjection);
    for (const MeshItem& item : r.queue.opaque()) {
        r.drawMeshItem(item);
    }

    r.drawBlendedItems(viewProjection);

    // UI: premultiplied output from the shader, painter's order.
    glDisable(GL_DEPTH_TEST);
    // Blending is still on from drawBlendedItems, which enables it even when there are no items.
    // This call replaces the separate factors set there.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    r.uiProgram.use();
    glUniform2f(r.uiProgram.uniform("uScreen"), r.screen.x, r.screen.y);
    glUniform1i(r.uiProgram.uniform("uTexture"), 0);
    // Bound once for the whole pass; drawUiItem relies on it.
    glBindVertexArray(r.uiVao);
    r.clipStack.clear();
    for (const UiItem& item : r.queue.ui()) {
        r.drawUiItem(item);
    }
    // Clips that were pushed and never popped end with the frame. The scissor test must also be
    // off before the resolve, because a blit is cut by it.
    r.clipStack.clear();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);

    if (multisampled) {
        // readPixels reads framebuffer 0, so the image has to be there when endFrame returns.
        r.multisample.resolve();
    }
    // The queue keeps its textures alive until the next frame starts.
}

} // namespace eng
