#pragma once
// A multisampled colour and depth target the frame is drawn into, resolved into
// the window's buffer at the end of the frame. The window's own buffer stays
// single-sampled, which keeps it readable for screenshots.
#include <GLES3/gl3.h>

namespace eng::gl {

class MultisampleTarget {
public:
    MultisampleTarget() = default;
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // 0 or 1: no target at all, the frame is drawn straight into the window.
    void setSamples(int samples);
    int samples() const { return samples_; }

    // Makes the target match the drawable size. False when there is no target to
    // draw into (no multisampling, or the driver refused it: logged once, then off).
    bool resize(int width, int height);
    GLuint framebuffer() const { return framebuffer_; }
    // Copies the target into the window's buffer.
    void resolve() const;
    void destroy();

private:
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int samples_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace eng::gl
