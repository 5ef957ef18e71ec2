#version 330 core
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
