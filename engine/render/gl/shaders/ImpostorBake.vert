#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
flat out vec3 vColor;
flat out vec3 vNormal;
void main() {
    vColor = aColor.rgb;
    vNormal = aNormal;
    gl_Position = uProj * vec4(aPos, 1.0);
}
