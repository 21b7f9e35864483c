// The end of a frame: present, which shows it, hands all of its commands to the
// driver and keeps at most one older frame in flight; and reading the finished
// frame back (pixels, screenshots).
#include "engine/core/log.h"
#include "engine/render/gl/graphics_device.h"
#include "engine/render/gl/renderer_impl.h"

namespace eng {
namespace {

// A frame that takes longer than this is given up on rather than waited for.
constexpr GLuint64 kFrameWaitLimitNanoseconds = 1'000'000'000;

} // namespace

void Renderer::present() {
    Impl& r = *impl_;
    // A window's swap hands the frame to the driver, but on an offscreen surface
    // (SDL's offscreen driver draws into a pbuffer) the swap does nothing, and a
    // software driver then keeps every frame's commands and their memory queued
    // until something flushes: over a megabyte a frame. The flush makes the end of
    // a frame the same in both cases.
    glFlush();
    // At most one frame stays in flight behind this one: how much a software
    // driver holds no longer depends on how far its threads fall behind, and the
    // GPU still works on this frame while the next one is built.
    if (r.previousFrameDone != nullptr) {
        glClientWaitSync(r.previousFrameDone, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitLimitNanoseconds);
        glDeleteSync(r.previousFrameDone);
    }
    r.previousFrameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    r.device.swapBuffers();
}

std::optional<Image> Renderer::readPixels() const {
    const Vec2 size = impl_->device.drawableSize();
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    Image image(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    while (glGetError() != GL_NO_ERROR) {}
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.bytes().data());
    if (glGetError() != GL_NO_ERROR) {
        logError("Renderer: cannot read the framebuffer back");
        return std::nullopt;
    }
    image.flipVertically();
    // The UI blend leaves partial alpha behind; a screenshot is opaque.
    for (std::size_t i = 3; i < image.bytes().size(); i += 4) {
        image.bytes()[i] = 255;
    }
    return image;
}

bool Renderer::writeScreenshot(const std::string& path) const {
    auto image = readPixels();
    return image && image->writePng(path);
}

} // namespace eng
