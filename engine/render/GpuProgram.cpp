/*
 * Compiles and links a program from two kept sources and notes the context generation it was built
 * in. Making it current rebuilds it first if that generation has passed or no program exists. The
 * setters find locations through a cache that a build clears, and they write to whichever program
 * GL has current, so use() must come before them.
 */
#include "engine/render/GpuProgram.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <vector>

#include "engine/platform/GlContext.h"

namespace engine {
namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the terminating zero in the length and reports 0 when there is no log; one byte at
    // the least keeps the buffer a valid empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    std::string s(log.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Returns 0 and fills `log` on failure, with the shader already deleted; otherwise the caller owns
// the shader.
GLuint compile(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GpuProgram::GpuProgram(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)) {}

GpuProgram::~GpuProgram() {
    if (program_ && GlContext::alive() && generation_ == GlContext::generation()) glDeleteProgram(program_);
}

Status GpuProgram::build() {
    // A name from a lost context is dropped without a GL call, since here it could belong to
    // something else.
    if (program_ && generation_ == GlContext::generation()) glDeleteProgram(program_);
    // Cleared before compiling, so a failed build leaves 0 behind and the next use() tries again.
    program_ = 0;
    // Locations hold for one linked program only.
    uniforms_.clear();
    generation_ = GlContext::generation();
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource_, log);
    if (!vs) return Status::failure(name_ + " vertex shader: " + log);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource_, log);
    if (!fs) {
        glDeleteShader(vs);
        return Status::failure(name_ + " fragment shader: " + log);
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Both are still attached, so GL only marks them for deletion and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Status failed = Status::failure(name_ + " link: " + infoLog(p, true));
        glDeleteProgram(p);
        return failed;
    }
    program_ = p;
    return {};
}

void GpuProgram::use() {
    if (!program_ || generation_ != GlContext::generation()) {
        program_ = 0;
        build();
    }
    glUseProgram(program_);
}

int GpuProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    // A name the linked program does not use gives -1, which is cached like the rest; glUniform
    // calls ignore that location.
    int loc = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

void GpuProgram::set(const char* name, int v) {
    glUniform1i(uniform(name), v);
}
void GpuProgram::set(const char* name, float v) {
    glUniform1f(uniform(name), v);
}
void GpuProgram::set(const char* name, const glm::vec2& v) {
    glUniform2fv(uniform(name), 1, glm::value_ptr(v));
}
void GpuProgram::set(const char* name, const glm::vec3& v) {
    glUniform3fv(uniform(name), 1, glm::value_ptr(v));
}
void GpuProgram::set(const char* name, const glm::vec4& v) {
    glUniform4fv(uniform(name), 1, glm::value_ptr(v));
}
void GpuProgram::set(const char* name, const glm::mat4& v) {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace engine
