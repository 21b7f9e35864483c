#pragma once
// A linked GLSL ES program with its uniform locations looked up once.
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace eng::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Logs the compiler or linker output and returns false on failure.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return program_ != 0; }
    void use() const { glUseProgram(program_); }
    GLint uniform(const char* name);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

} // namespace eng::gl
