#version 330 core
in vec2 vNdc;
uniform vec2 uTan;
uniform vec2 uCentre;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    float r = length((vNdc - uCentre) * uTan);
    oColor = vec4(uSunColor * (1.0 - smoothstep(0.0283, 0.0374, r)) * 1.2, 1.0);
}
