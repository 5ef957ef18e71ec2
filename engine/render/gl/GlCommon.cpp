/*
 * Builds shader programs and uploads pictures as mipmapped textures, with a GL context current.
 * Program::Build passes both stages through Compile and links them; on failure it fills `error`
 * and deletes what it made. UploadPicture turns the rows over, then fills the smaller levels with
 * HalveRgba or leaves them to the driver, depending on the picture's size. Program and Texture
 * have no destructor that frees their ids, so their owner must call Release while the context
 * still exists.
 */
#include "engine/render/gl/GlCommon.h"

#include <algorithm>

namespace engine::gl {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string_view name, std::string& error) {
    GLuint s = glCreateShader(kind);
    // Kept in a local because `start` points into it until glShaderSource has copied the text.
    const std::string text = ShaderSource(source);
    const char* start = text.c_str();
    glShaderSource(s, 1, &start, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = "render: shader \"" + std::string(name) + (kind == GL_VERTEX_SHADER ? "\" (vertex): " : "\" (fragment): ") +
            log;
    glDeleteShader(s);
    return 0;
}

// n & (n - 1) clears the lowest set bit: 8 & 7 is 0, while 6 & 5 leaves 4.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The next mipmap level of a w×h RGBA picture (each side a power of two): the mean of each 2×2
// block (of 2×1 once a side is one texel), rounded to nearest.
void HalveRgba(const std::vector<std::uint8_t>& src, int w, int h, std::vector<std::uint8_t>& out) {
    const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    // On a side of one texel the offset is 0 and the same texel is read twice, so the sum always
    // has four terms. A 2×1 picture with values 10 and 13 sums to 46, and (46 + 2) / 4 gives 12.
    const int dx = w > 1 ? 1 : 0, dy = h > 1 ? 1 : 0;
    out.resize(std::size_t(hw) * std::size_t(hh) * 4);
    auto at = [&](int x, int y, std::size_t c) {
        return unsigned(src[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + c]);
    };
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < hw; ++x)
            for (std::size_t c = 0; c < 4; ++c) {
                const int sx = x * 2, sy = y * 2;
                const unsigned sum = at(sx, sy, c) + at(sx + dx, sy, c) + at(sx, sy + dy, c) + at(sx + dx, sy + dy, c);
                out[(std::size_t(y) * std::size_t(hw) + std::size_t(x)) * 4 + c] = std::uint8_t((sum + 2) / 4);
            }
}

}  // namespace

bool Program::Build(const char* vertex, const char* fragment, std::string_view name, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    mId = glCreateProgram();
    glAttachShader(mId, vs);
    glAttachShader(mId, fs);
    glLinkProgram(mId);
    // An attached shader is only marked for deletion and goes with the program, so this covers a
    // failed link too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(mId, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetProgramInfoLog(mId, sizeof log, nullptr, log);
    error = "render: program \"" + std::string(name) + "\": " + log;
    // Only after the log is read, since this deletes the program that holds it.
    Release();
    return false;
}

void Program::Release() {
    if (mId) glDeleteProgram(mId);
    mId = 0;
}

// A picture without area gives a texture with id 0. Otherwise `rgba` must hold width × height × 4
// bytes, and the new texture is left bound.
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
    if (IsPowerOfTwo(pic.width) && IsPowerOfTwo(pic.height)) {
        // The smaller levels averaged here: llvmpipe's glGenerateMipmap builds a blit program on
        // its first call, tens of milliseconds in the frame that first shows a picture.
        int w = pic.width, h = pic.height;
        std::vector<std::uint8_t> half;
        // The chain must reach 1×1, or the mipmap filter set below would find the texture
        // incomplete: 8×2 is followed by 4×1, 2×1 and 1×1. After the swap, `rows` is the source of
        // the next level.
        for (GLint level = 1; w > 1 || h > 1; ++level) {
            HalveRgba(rows, w, h, half);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            rows.swap(half);
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        }
    } else {
        // HalveRgba would lose the last column or row of an odd side: 5 texels halve to 2, made
        // from the first four.
        glGenerateMipmap(GL_TEXTURE_2D);
    }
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
