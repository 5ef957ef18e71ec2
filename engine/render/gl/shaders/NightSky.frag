#version 330 core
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
