#pragma once
// The OpenGL the backend is written against: libepoxy's entry points in a 3.3 core context on the
// desktop, OpenGL ES 3.0 (the browser's WebGL 2) under Emscripten. The shaders are written once,
// for 3.3 core; ShaderSource gives them the first lines the context takes.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>
#include <string_view>

namespace engine::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kEs = true;
inline constexpr int kNeededVersion = 30;  // major * 10 + minor
inline int ContextVersion() { return 30; }
#else
inline constexpr bool kEs = false;
inline constexpr int kNeededVersion = 33;
inline int ContextVersion() { return epoxy_gl_version(); }
#endif

// A shader's text for this context: for ES, its leading "#version 330 core" becomes "#version 300
// es" with the default precisions that ES asks of a fragment shader.
inline std::string ShaderSource(std::string_view source) {
    if (!kEs) return std::string(source);
    constexpr std::string_view kCore = "#version 330 core";
    if (source.substr(0, kCore.size()) == kCore) source.remove_prefix(kCore.size());
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
           "precision highp sampler2DArray;\nprecision highp sampler3D;\nprecision highp sampler2DShadow;" +
           std::string(source);
}

// Reads a texture level back as RGBA bytes (ES has no glGetTexImage: through a framebuffer there).
inline void ReadTextureLevel(GLuint texture, int level, int width, int height, void* out) {
#ifdef __EMSCRIPTEN__
    GLuint read = 0;
    glGenFramebuffers(1, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &read);
#else
    (void)width;
    (void)height;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, out);
#endif
}

}  // namespace engine::gl
