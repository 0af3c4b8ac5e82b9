/*
 * Compiles a vertex and a fragment shader, links them into one program and wraps the calls that
 * use it. The object owns the program name from construction to destruction, and both ends call
 * GL, so its context must be current at each. To draw, call Use first, then pass locations from
 * Uniform to the Set overloads.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/os/Assert.h"
#include "platform/os/Log.h"

namespace tw {

namespace {
// Returns a shader name that the caller must delete. A failure logs the driver's message, cut to
// fit the buffer, before the assert.
GLuint Compile(const char* name, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("Shader ") + name +
                   (kind == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log);
        TW_ASSERT(!"shader compiles");
    }
    return s;
}
}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // While attached, the shaders are only marked for deletion; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        Log::Error(std::string("Shader ") + name + " (link): " + log);
        TW_ASSERT(!"shader links");
    }
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

void GlProgram::Use() const {
    glUseProgram(program_);
}
int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}

// The Set overloads write to whichever program is in use, not to a particular object. GL silently
// ignores location -1, so uniforms the program lacks need no check.
void GlProgram::Set(int l, float v) {
    glUniform1f(l, v);
}
void GlProgram::Set(int l, int v) {
    glUniform1i(l, v);
}
void GlProgram::Set(int l, const glm::vec2& v) {
    glUniform2fv(l, 1, glm::value_ptr(v));
}
void GlProgram::Set(int l, const glm::vec3& v) {
    glUniform3fv(l, 1, glm::value_ptr(v));
}
void GlProgram::Set(int l, const glm::vec4& v) {
    glUniform4fv(l, 1, glm::value_ptr(v));
}
void GlProgram::Set(int l, const glm::mat3& v) {
    // GL_FALSE means no transposing, as glm already stores matrices by column like GL.
    glUniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(v));
}
void GlProgram::Set(int l, const glm::mat4& v) {
    glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace tw
