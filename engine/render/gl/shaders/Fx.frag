#version 330 core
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
