#pragma once
// The scene's shaders: lit meshes with fog, the sky, and unlit effects (lines, particles).

namespace engine::gl {

// Meshes drawn instanced: each instance brings its transform, normal matrix and colour. Lit by a
// sun, light from the sky above and the ground below, and fogged toward the horizon's colour, all
// at the corners: the ground's cells are small, and a software rasteriser pays for every
// instruction of a pixel. Built after lines that define TWO_SIDED (1 lights the back faces too,
// for the see-through things drawn from behind) and FLAT (1 for faceted meshes: a face takes its
// light from its first corner, which alone carries its normal and colour, and only the fog, which
// depends on the place alone, is blended across it).
inline const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iNormal0;
layout(location = 8) in vec4 iNormal1;
layout(location = 9) in vec4 iNormal2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
#if FLAT
flat out vec4 vFront;
out float vFog;
#if TWO_SIDED
flat out vec4 vBack;
#endif
#else
out vec4 vFront;
#if TWO_SIDED
out vec4 vBack;
#endif
#endif
vec3 Lit(vec3 base, vec3 n) {
    float sun = max(dot(n, -uSunDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    return base * (ambient + uSunColor * sun);
}
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vec3 normal = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal;
    float len = length(normal);
    vec3 n = len > 0.0 ? normal / len : vec3(0.0, 1.0, 0.0);
    vec4 base = aColor * iColor;
    float d = length(world.xyz - uEye) * uFogDensity;
    float fog = 1.0 - exp(-d * d);
#if FLAT
    vFog = fog;
    vFront = vec4(Lit(base.rgb, n), base.a);
#if TWO_SIDED
    vBack = vec4(Lit(base.rgb, -n), base.a);
#endif
#else
    vFront = vec4(mix(Lit(base.rgb, n), uFogColor, fog), base.a);
#if TWO_SIDED
    vBack = vec4(mix(Lit(base.rgb, -n), uFogColor, fog), base.a);
#endif
#endif
    gl_Position = uViewProj * world;
}
)";

inline const char* kLitFragment = R"(
#if FLAT
flat in vec4 vFront;
in float vFog;
#if TWO_SIDED
flat in vec4 vBack;
#endif
uniform vec3 uFogColor;
#else
in vec4 vFront;
#if TWO_SIDED
in vec4 vBack;
#endif
#endif
out vec4 oColor;
void main() {
#if TWO_SIDED
    vec4 c = gl_FrontFacing ? vFront : vBack;
#else
    vec4 c = vFront;
#endif
#if FLAT
    oColor = vec4(mix(c.rgb, uFogColor, vFog), c.a);
#else
    oColor = c;
#endif
}
)";

// A far prop's pictures (Impostors.h), painted once per view into two atlases: its flat colours,
// and its faces' normals in its own units (as 0..1), both with full alpha where it covers and
// nothing elsewhere, so that filtered texels stay premultiplied by their coverage.
inline const char* kImpostorBakeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
flat out vec3 vColor;
flat out vec3 vNormal;
void main() {
    vColor = aColor.rgb;
    vNormal = aNormal;
    gl_Position = uProj * vec4(aPos, 1.0);
}
)";

inline const char* kImpostorBakeFragment = R"(#version 330 core
flat in vec3 vColor;
flat in vec3 vNormal;
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oNormal;
void main() {
    float len = length(vNormal);
    vec3 n = len > 0.0 ? vNormal / len : vec3(0.0, 1.0, 0.0);
    oColor = vec4(vColor, 1.0);
    oNormal = vec4(n * 0.5 + 0.5, 1.0);
}
)";

// Far props as one quad each, its corners placed on the processor (ImpostorAtlas::Draw): upright in
// the prop's own units, turned to the eye, showing the picture of the view nearest the eye's
// heading (ImpostorViewFor), lit per texel from its normals as the mesh is at its corners
// (kLitVertex), and fogged at the corners. The light comes in the prop's own units (toward the sun,
// and up), so that the pictures' normals need no turning: a software rasteriser pays for every
// value a triangle carries to its pixels.
inline const char* kImpostorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aTint;
layout(location = 3) in vec3 aToSun;
layout(location = 4) in vec3 aUp;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform float uFogDensity;
out vec3 vUvFog;
flat out vec3 vTint;
flat out vec3 vToSun;
flat out vec3 vUp;
void main() {
    float f = length(aPos - uEye) * uFogDensity;
    vUvFog = vec3(aUv, 1.0 - exp(-f * f));
    vTint = aTint.rgb;
    vToSun = aToSun;
    vUp = aUp;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline const char* kImpostorFragment = R"(#version 330 core
in vec3 vUvFog;
flat in vec3 vTint;
flat in vec3 vToSun;
flat in vec3 vUp;
uniform sampler2D uColors;
uniform sampler2D uNormals;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    // Half a level sharper: the pictures are about the size they are drawn at, and a blurred one
    // looks softer than the faces around it.
    vec4 c = texture(uColors, vUvFog.xy, -0.5);
    if (c.a < 0.5) discard;
    vec3 base = c.rgb / c.a * vTint;
    vec3 normal = texture(uNormals, vUvFog.xy, -0.5).rgb / c.a * 2.0 - 1.0;
    float len = length(normal);
    vec3 n = len > 0.0 ? normal / len : vUp;
    float sun = max(dot(n, vToSun), 0.0);
    vec3 ambient = mix(uGroundAmbient, uAmbient, dot(n, vUp) * 0.5 + 0.5);
    oColor = vec4(mix(base * (ambient + uSunColor * sun), uFogColor, vUvFog.z), 1.0);
}
)";

// The night sky, at every pixel (its stars need it): a triangle over the whole view.
inline const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline const char* kNightSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec2 uCentre;
uniform vec2 uHalf;
out vec4 oColor;
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
    vec3 dir = normalize(uForward + vNdc.x * uTan.x * uRight + vNdc.y * uTan.y * uUp);
    float h = dir.y;
    vec3 c = h > 0.0 ? mix(uHorizon, uTop, pow(h, 0.55)) : mix(uHorizon, uHorizon * 0.75, min(-h * 3.0, 1.0));
    float s = dot(dir, -uSunDir);
    // The moon's disc round on the screen, as the sun's is; uHalf is 0 when it is not ahead.
    float moon = uHalf.x > 0.0 ? 1.0 - smoothstep(0.0346, 0.0424, length((vNdc - uCentre) * uTan)) : 0.0;
    c += vec3(0.92, 0.94, 1.0) * moon + vec3(0.3, 0.35, 0.5) * pow(max(s, 0.0), 160.0) * 0.3;
    vec3 q = dir * 160.0;
    vec3 cell = floor(q);
    float star = Hash(cell);
    float near = 1.0 - smoothstep(0.08, 0.28, length(fract(q) - 0.5));
    if (star > 0.985 && h > 0.0) c += vec3(0.8, 0.85, 1.0) * near * (star - 0.985) * 60.0 * smoothstep(0.0, 0.25, h);
    oColor = vec4(c, 1.0);
}
)";

// The day sky: its gradient and the sun's glow worked out at the corners of a fine grid over the
// view and blended between them, for a software rasteriser pays for every instruction of a pixel;
// the sun's disc, which is sharp, goes on top in a small square of its own.
inline const char* kDaySkyVertex = R"(#version 330 core
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform ivec2 uGrid;
out vec3 vColor;
void main() {
    // Corners numbered row by row, uGrid.x + 1 to a row.
    ivec2 at = ivec2(gl_VertexID % (uGrid.x + 1), gl_VertexID / (uGrid.x + 1));
    vec2 p = vec2(at) / vec2(uGrid) * 2.0 - 1.0;
    vec3 dir = normalize(uForward + p.x * uTan.x * uRight + p.y * uTan.y * uUp);
    float h = dir.y;
    vec3 c = h > 0.0 ? mix(uHorizon, uTop, pow(h, 0.55)) : mix(uHorizon, uHorizon * 0.75, min(-h * 3.0, 1.0));
    float s = dot(dir, -uSunDir);
    vColor = c + uSunColor * pow(max(s, 0.0), 48.0) * 0.22;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline const char* kDaySkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() {
    oColor = vec4(vColor, 1.0);
}
)";

// The sun's disc, added over the day sky in a square of `uHalf` (view units) around `uCentre`.
// Round on the screen wherever it stands: measured in the view plane from its centre, where the
// directions of a wide view would stretch it away from the middle.
inline const char* kSunVertex = R"(#version 330 core
uniform vec2 uCentre;
uniform vec2 uHalf;
out vec2 vNdc;
const vec2 kCorner[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(-1, 1), vec2(1, -1), vec2(1, 1));
void main() {
    vec2 p = uCentre + kCorner[gl_VertexID] * uHalf;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline const char* kSunFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec2 uTan;
uniform vec2 uCentre;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    float r = length((vNdc - uCentre) * uTan);
    oColor = vec4(uSunColor * (1.0 - smoothstep(0.0283, 0.0374, r)) * 1.2, 1.0);
}
)";

// Lines and particles: a colour per corner, round specks masked by their uv, in the fog.
inline const char* kFxVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline const char* kFxFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 oColor;
void main() {
    float mask = 1.0 - smoothstep(0.36, 0.5, length(vUv - vec2(0.5)));
    float d = length(vWorld - uEye) * uFogDensity;
    float fog = 1.0 - exp(-d * d);
    oColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a * mask);
}
)";

}  // namespace engine::gl
