#pragma once
// The shaders: lit meshes with fog, the sky, unlit effects (lines, particles) and the UI's quads.
// Their text is in shaders/, one file each, embedded at build time (cmake/EmbedShaders.cmake).

#include "engine/render/gl/Shaders.inc"

namespace engine::gl {

// Meshes drawn instanced: each instance brings its transform, normal matrix and colour. Lit by a
// sun, light from the sky above and the ground below, and fogged toward the horizon's colour, all
// at the corners: the ground's cells are small, and a software rasteriser pays for every
// instruction of a pixel. Built after lines that define TWO_SIDED (1 lights the back faces too,
// for the see-through things drawn from behind) and FLAT (1 for faceted meshes: a face takes its
// light from its first corner, which alone carries its normal and colour, and only the fog, which
// depends on the place alone, is blended across it).
inline constexpr const char* kLitVertex = shaders::kLitVert;
inline constexpr const char* kLitFragment = shaders::kLitFrag;

// A far prop's pictures (Impostors.h), painted once per view into two atlases: its flat colours,
// and its faces' normals in its own units (as 0..1), both with full alpha where it covers and
// nothing elsewhere, so that filtered texels stay premultiplied by their coverage.
inline constexpr const char* kImpostorBakeVertex = shaders::kImpostorBakeVert;
inline constexpr const char* kImpostorBakeFragment = shaders::kImpostorBakeFrag;

// Far props as one quad each, its corners placed on the processor (ImpostorAtlas::Draw): upright in
// the prop's own units, turned to the eye, showing the picture of the view nearest the eye's
// heading (ImpostorViewFor), lit per texel from its normals as the mesh is at its corners
// (kLitVertex), and fogged at the corners. The light comes in the prop's own units (toward the sun,
// and up), so that the pictures' normals need no turning: a software rasteriser pays for every
// value a triangle carries to its pixels.
inline constexpr const char* kImpostorVertex = shaders::kImpostorVert;
inline constexpr const char* kImpostorFragment = shaders::kImpostorFrag;

// The night sky, at every pixel (its stars need it): a triangle over the whole view.
inline constexpr const char* kNightSkyVertex = shaders::kNightSkyVert;
inline constexpr const char* kNightSkyFragment = shaders::kNightSkyFrag;

// The day sky: its gradient and the sun's glow worked out at the corners of a fine grid over the
// view and blended between them, for a software rasteriser pays for every instruction of a pixel;
// the sun's disc, which is sharp, goes on top in a small square of its own.
inline constexpr const char* kDaySkyVertex = shaders::kDaySkyVert;
inline constexpr const char* kDaySkyFragment = shaders::kDaySkyFrag;

// The sun's disc, added over the day sky in a square of `uHalf` (view units) around `uCentre`.
// Round on the screen wherever it stands: measured in the view plane from its centre, where the
// directions of a wide view would stretch it away from the middle.
inline constexpr const char* kSunVertex = shaders::kSunVert;
inline constexpr const char* kSunFragment = shaders::kSunFrag;

// Lines and particles: a colour per corner, round specks masked by their uv, in the fog.
inline constexpr const char* kFxVertex = shaders::kFxVert;
inline constexpr const char* kFxFragment = shaders::kFxFrag;

// The UI's quads (UiPainter), one program a kind (UiMode) so that each pixel runs only its kind's
// work: flat colour, a picture tinted, and text from the signed-distance atlas.
inline constexpr const char* kUiVertex = shaders::kUiVert;
inline constexpr const char* kUiSolidFragment = shaders::kUiSolidFrag;
inline constexpr const char* kUiPictureFragment = shaders::kUiPictureFrag;
inline constexpr const char* kUiTextFragment = shaders::kUiTextFrag;

}  // namespace engine::gl
