#pragma once
// Pieces shared by the OpenGL backend's files; nothing outside engine/render includes this.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/Mat4.h"

namespace engine::gl {

// A linked program and the locations of its uniforms, looked up once.
class Program {
public:
    bool Build(const char* vertex, const char* fragment, std::string_view name, std::string& error);
    void Use() const { glUseProgram(mId); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(mId, name); }
    void Release();
    GLuint Id() const { return mId; }

private:
    GLuint mId = 0;
};

inline void SetMat4(GLint at, const Mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, m.m); }
inline void SetVec3(GLint at, Vec3 v) { glUniform3f(at, v.x, v.y, v.z); }
inline void SetColor3(GLint at, Color c, float k = 1) { glUniform3f(at, c.r * k, c.g * k, c.b * k); }
inline void SetColor4(GLint at, Color c) { glUniform4f(at, c.r, c.g, c.b, c.a); }

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
};

// An RGBA texture from a picture (rows from the top; stored so that v = 0 is its bottom row).
Texture UploadPicture(const Picture& picture, bool repeat);
void Release(Texture& t);

}  // namespace engine::gl
