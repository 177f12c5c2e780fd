/*
 * Builds a shader program in one pass and keeps its GL name for the life of the object.
 * Program::create() compiles both texts, fixes the attribute slots, links and looks up the matrix
 * uniform; a failing step deletes the GL objects made so far, records the reason for lastError()
 * and gives null. apply() then selects the program and loads the matrix before drawing.
 */
#include "engine/render/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"

#include <GLES2/gl2.h>

#include <vector>

namespace engine::gl {

namespace {

std::string& errorText() {
    static std::string text;
    return text;
}

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero, so 1 means an empty log.
    if (length <= 1) return {};
    std::vector<char> text(static_cast<std::size_t>(length));
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    if (!shader) {
        errorText() = "glCreateShader failed";
        return 0;
    }
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        errorText() = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                      " shader does not compile: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const std::string& Program::lastError() { return errorText(); }

Program* Program::create(const std::string& vertexSource, const std::string& fragmentSource) {
    if (!Context::get()) {
        errorText() = "no GL context";
        return nullptr;
    }
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    // Skipped after a vertex failure, so the error text keeps the first cause.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        log("gl: %s", errorText().c_str());
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Slots take effect at link time only, so they are bound before glLinkProgram.
    glBindAttribLocation(program, kSlotPosition, kAttributePosition);
    glBindAttribLocation(program, kSlotTexCoord, kAttributeTexCoord);
    glBindAttribLocation(program, kSlotColor, kAttributeColor);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        errorText() = "program does not link: " + infoLog(program, true);
        log("gl: %s", errorText().c_str());
        glDeleteProgram(program);
        return nullptr;
    }
    auto* p = new Program();
    p->program_ = program;
    // -1 when the linked program has no such uniform in use; apply() then sets no matrix.
    p->mvp_ = glGetUniformLocation(program, kUniformMVPMatrix);
    p->autorelease();
    return p;
}

Program::~Program() {
    if (program_ && Context::exists()) glDeleteProgram(program_);
}

int Program::uniformLocation(const char* uniform) const { return glGetUniformLocation(program_, uniform); }

int Program::attributeLocation(const char* attribute) const { return glGetAttribLocation(program_, attribute); }

// glUniform writes to the program in use, so glUseProgram has to come first. The value stays with
// that program until it is set again.
void Program::apply(const Matrix4& projection, const AffineTransform& transform) const {
    glUseProgram(program_);
    if (mvp_ >= 0) {
        Matrix4 mvp = projection * transform;
        glUniformMatrix4fv(mvp_, 1, GL_FALSE, mvp.m);
    }
}

}  // namespace engine::gl
