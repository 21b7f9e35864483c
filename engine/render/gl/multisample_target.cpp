/*
 * Allocates a framebuffer with multisampled colour and depth renderbuffers on demand and blits its
 * colour into framebuffer 0. setSamples drops the old target and records the count; resize then
 * builds a new one, or keeps the current one while the size is unchanged. Drawing goes to
 * framebuffer() after a successful resize, and resolve follows the last draw. destroy zeroes the
 * names, so calling it twice, or destructing afterwards, makes no GL calls.
 */
#include "engine/render/gl/multisample_target.h"

#include "engine/core/log.h"

namespace eng::gl {
namespace {

// Leaves framebuffer 0 bound, so resize has to call it before binding its own framebuffer.
bool windowHasAlpha() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint alphaBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    return alphaBits > 0;
}

} // namespace

MultisampleTarget::~MultisampleTarget() { destroy(); }

void MultisampleTarget::setSamples(int samples) {
    destroy();
    samples_ = samples > 1 ? samples : 0;
}

void MultisampleTarget::destroy() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (color_ != 0) glDeleteRenderbuffers(1, &color_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool MultisampleTarget::resize(int width, int height) {
    // Without multisampling setSamples has already removed the target, so this returns false.
    if (samples_ <= 1 || (width == width_ && height == height_ && framebuffer_ != 0)) {
        return framebuffer_ != 0;
    }
    destroy();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    // Resolving by blit needs the window buffer's own format.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, windowHasAlpha() ? GL_RGBA8 : GL_RGB8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        logWarning("Renderer: multisampled target incomplete, drawing without antialiasing");
        destroy();
        // Later resize calls now return early, so the warning does not repeat each frame.
        samples_ = 0;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void MultisampleTarget::resolve() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The two rectangles are identical because ES 3.0 rejects a multisample blit that scales or
    // moves the image. Depth is not copied.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace eng::gl
