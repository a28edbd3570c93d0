#version 330 core
// The 3D viewer's columns: one unit cube per instance, scaled to the column and moved to its
// place; the matrices are those of a left-handed camera with a 0..1 depth range.

layout(std140) uniform SceneConstants {
  mat4 world;
  mat4 view;
  mat4 projection;
  vec4 lightDirection[2];
  vec4 lightColour[2];
  vec4 outputColour;
};

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 column;  // x, half height, z
layout(location = 3) in vec3 colour;

out vec3 vertexNormal;
out vec3 vertexColour;

void main() {
  vec3 scaled = position * vec3(1.0 / 32.0, column.y, 1.0 / 32.0);
  vec4 placed = world * vec4(scaled + column, 1.0);
  gl_Position = projection * (view * placed);
  gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
  // A column below the floor is upside down.
  vec3 n = column.y < 0.0 ? normal * vec3(1.0, -1.0, 1.0) : normal;
  vertexNormal = normalize(mat3(world) * n);
  vertexColour = colour;
}
