// The end of a frame: present, which shows it and hands all of its commands to
// the driver, and reading the finished frame back (pixels, screenshots).
#include "engine/core/log.h"
#include "engine/render/gl/graphics_device.h"
#include "engine/render/gl/renderer_impl.h"

namespace eng {

void Renderer::present() {
    // A window's swap hands the frame to the driver, but on an offscreen surface
    // (SDL's offscreen driver draws into a pbuffer) the swap does nothing, and a
    // software driver then keeps every frame's commands and their memory queued
    // until something flushes: over a megabyte a frame. The flush makes the end of
    // a frame the same in both cases.
    glFlush();
    impl_->device.swapBuffers();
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
