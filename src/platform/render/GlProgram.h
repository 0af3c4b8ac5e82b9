#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace tw {

// A linked GLSL 3.30 program. Construction needs a current GL context; a shader that does not compile is
// a programmer mistake (the sources are in the code) and stops with the driver's message.
class GlProgram {
public:
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    int Uniform(const char* name) const;  // -1 when the program does not use it
    uint32_t Name() const { return program_; }

    static void Set(int location, float v);
    static void Set(int location, int v);
    static void Set(int location, const glm::vec2& v);
    static void Set(int location, const glm::vec3& v);
    static void Set(int location, const glm::vec4& v);
    static void Set(int location, const glm::mat3& v);
    static void Set(int location, const glm::mat4& v);

private:
    uint32_t program_ = 0;
};

}  // namespace tw
