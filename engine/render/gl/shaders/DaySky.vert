#version 330 core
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
