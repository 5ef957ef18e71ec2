#version 330 core
uniform vec2 uCentre;
uniform vec2 uHalf;
out vec2 vNdc;
const vec2 kCorner[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(-1, 1), vec2(1, -1), vec2(1, 1));
void main() {
    vec2 p = uCentre + kCorner[gl_VertexID] * uHalf;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
