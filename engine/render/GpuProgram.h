#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Result.h"

namespace engine {

/// A linked GLSL ES 3.00 program made from its two sources; it keeps them so it can be built
/// again in a new context.
class GpuProgram {
public:
    GpuProgram(std::string name, std::string vertexSource, std::string fragmentSource);
    ~GpuProgram();
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    /// Compiles and links in the current context; fails with "<name> <stage> shader: <log>".
    Status build();
    /// Makes it current, rebuilding first after a context loss (a rebuild of sources that once
    /// compiled cannot fail for the program's own reasons).
    void use();

    int uniform(const char* name);
    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, const glm::vec2& v);
    void set(const char* name, const glm::vec3& v);
    void set(const char* name, const glm::vec4& v);
    void set(const char* name, const glm::mat4& v);

    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    unsigned program_ = 0;
    std::uint64_t generation_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
