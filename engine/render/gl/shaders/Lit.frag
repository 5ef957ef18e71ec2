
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
