#version 330 core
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
