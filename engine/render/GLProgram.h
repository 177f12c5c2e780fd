#pragma once
// A GLES2 shader program built from two shader texts. The engine binds its own
// attribute names to fixed slots before linking and sets the projection-view
// matrix uniform when a program is applied with a transform:
//
//   attribute vec4 td_Position;   // slot 0, design coordinates (or node space with a transform)
//   attribute vec2 td_TexCoord;   // slot 1
//   attribute vec4 td_Color;      // slot 2
//   uniform mat4 td_MVPMatrix;    // the frame's projection × the node's transform
//
// Programs are made and used on the main thread with the context current; the
// program object is deleted with the last reference.
#include "engine/base/Ref.h"
#include "engine/scene/Geometry.h"
#include "engine/scene/Renderer.h"

#include <string>

namespace engine::gl {

inline constexpr const char* kAttributePosition = "td_Position";
inline constexpr const char* kAttributeTexCoord = "td_TexCoord";
inline constexpr const char* kAttributeColor = "td_Color";
inline constexpr const char* kUniformMVPMatrix = "td_MVPMatrix";
enum AttributeSlot : unsigned { kSlotPosition = 0, kSlotTexCoord = 1, kSlotColor = 2 };

class Program : public Ref {
public:
    // Compiles and links; null (with the info log logged and kept in lastError())
    // when a shader does not compile or the program does not link, or without a context.
    static Program* create(const std::string& vertexSource, const std::string& fragmentSource);
    static const std::string& lastError();

    unsigned name() const { return program_; }
    int uniformLocation(const char* uniform) const;
    int attributeLocation(const char* attribute) const;
    // glUseProgram, and td_MVPMatrix = projection × transform when the program has it.
    void apply(const Matrix4& projection, const AffineTransform& transform) const;

    ~Program() override;

private:
    Program() = default;
    unsigned program_ = 0;
    int mvp_ = -1;
};

}  // namespace engine::gl
