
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
