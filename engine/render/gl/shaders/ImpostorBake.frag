#version 330 core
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
