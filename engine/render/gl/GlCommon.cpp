#include "engine/render/gl/GlCommon.h"

#include <algorithm>

namespace engine::gl {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string_view name, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = "render: shader \"" + std::string(name) + (kind == GL_VERTEX_SHADER ? "\" (vertex): " : "\" (fragment): ") + log;
    glDeleteShader(s);
    return 0;
}

}  // namespace

bool Program::Build(const char* vertex, const char* fragment, std::string_view name, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name, error);
    if (!fs) { glDeleteShader(vs); return false; }
    mId = glCreateProgram();
    glAttachShader(mId, vs);
    glAttachShader(mId, fs);
    glLinkProgram(mId);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(mId, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetProgramInfoLog(mId, sizeof log, nullptr, log);
    error = "render: program \"" + std::string(name) + "\": " + log;
    Release();
    return false;
}

void Program::Release() {
    if (mId) glDeleteProgram(mId);
    mId = 0;
}

Texture UploadPicture(const Picture& pic, bool repeat) {
    Texture t;
    if (pic.width <= 0 || pic.height <= 0) return t;
    // GL reads rows from the bottom: turn the picture over so that v = 0 is its bottom.
    std::vector<std::uint8_t> rows(pic.rgba.size());
    const std::size_t stride = std::size_t(pic.width) * 4;
    for (int y = 0; y < pic.height; ++y)
        std::copy_n(&pic.rgba[std::size_t(pic.height - 1 - y) * stride], stride, &rows[std::size_t(y) * stride]);
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic.width, pic.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.width = pic.width;
    t.height = pic.height;
    return t;
}

void Release(Texture& t) {
    if (t.id) glDeleteTextures(1, &t.id);
    t = {};
}

}  // namespace engine::gl
