/*
 * Keeps a mesh's triangles in memory and copies them to the GPU on the first bind, and again once
 * the context generation has moved on. The constructor first brings normals and uvs to one per
 * position, which the interleaving in upload relies on. Coarser levels are whole meshes of their
 * own, picked by distance and size.
 */
#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include "engine/platform/GlContext.h"

namespace engine {

Mesh::Mesh(std::string name, MeshData data) : name_(std::move(name)), data_(std::move(data)) {
    if (data_.normals.size() != data_.positions.size()) data_.computeNormals();
    data_.uvs.resize(data_.positions.size(), glm::vec2(0.0f));
    radius_ = data_.boundingRadius();
    bounds_ = data_.boundingSphere();
}

Mesh::~Mesh() {
    // The names belong to the context that made them; in a later one the same numbers could name
    // other objects.
    if (vao_ && GlContext::alive() && generation_ == GlContext::generation()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
}

// Leaves the new vertex array bound, which lets bind return straight after it.
void Mesh::upload() const {
    generation_ = GlContext::generation();
    std::vector<float> interleaved;
    interleaved.reserve(data_.positions.size() * 8);
    for (std::size_t i = 0; i < data_.positions.size(); ++i) {
        const glm::vec3& p = data_.positions[i];
        const glm::vec3& n = data_.normals[i];
        const glm::vec2& t = data_.uvs[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data_.indices.size() * sizeof(std::uint32_t)), data_.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
}

const Mesh& Mesh::levelFor(float distance, float radius) const {
    if (levels_.empty() || radius <= 0.0f) return *this;
    // Radius 2 at 30 m gives 30 / 12 = 2.5, so level 2, levels_[1]. Radius 50 counts as 6, one
    // level per 36 m.
    const float size = std::min(radius, kLevelPartRadius);
    const auto level = static_cast<std::size_t>(std::max(distance / (size * kLevelSpacing), 0.0f));
    if (level == 0) return *this;
    // Past the last level the coarsest stays in use.
    return *levels_[std::min(level, levels_.size()) - 1];
}

void Mesh::bind() const {
    if (!vao_ || generation_ != GlContext::generation()) {
        upload();  // the names of a lost context are gone with it
        return;
    }
    glBindVertexArray(vao_);
}

}  // namespace engine
