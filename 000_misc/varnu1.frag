#version 330 core
// The columns lit by the two directional lights over half their own colour.

layout(std140) uniform SceneConstants {
  mat4 world;
  mat4 view;
  mat4 projection;
  vec4 lightDirection[2];
  vec4 lightColour[2];
  vec4 outputColour;
};

in vec3 vertexNormal;
in vec3 vertexColour;

out vec4 fragmentColour;

void main() {
  vec3 light = vec3(0.5);
  for (int i = 0; i < 2; ++i)
    light += clamp(dot(lightDirection[i].xyz, vertexNormal), 0.0, 1.0) * lightColour[i].rgb;
  fragmentColour = vec4(clamp(vertexColour * light, 0.0, 1.0), 1.0);
}
