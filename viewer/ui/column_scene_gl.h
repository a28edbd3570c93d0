#pragma once
// The GL side of the 3D viewer: the column program from the shipped shader files, the cube,
// one instance per column and the scene constants; all columns go in one instanced draw.

#include <array>
#include <span>
#include <string>

#include "viewer/fly_camera_3d.h"
#include "viewer/height_map_3d.h"

class QOpenGLExtraFunctions;

inline constexpr const char* kColumnVertexShader = "varnu1.vert";
inline constexpr const char* kColumnFragmentShader = "varnu1.frag";

// The uniform block of both shader stages (std140).
struct SceneConstants {
  Matrix4f world = IdentityMatrix();
  Matrix4f view = IdentityMatrix();
  Matrix4f projection = IdentityMatrix();
  std::array<float, 4> lightDirection[2] = {{-0.57735f, 0.57735f, -0.57735f, 1.0f},
                                            {0.9092974f, 0.0f, 0.4161468f, 1.0f}};
  std::array<float, 4> lightColour[2] = {{0.5f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.0f, 0.0f, 1.0f}};
  std::array<float, 4> outputColour = {1.0f, 0.0f, 0.0f, 0.0f};
};
static_assert(sizeof(SceneConstants) == 272);

inline constexpr std::array<float, 4> kSceneBackground = {0.09803922f, 0.09803922f, 0.4392157f,
                                                          1.0f};

enum class SceneError { kNone, kShaders, kOpenGl };

struct SceneSetup {
  SceneError error = SceneError::kNone;
  std::string log;  // the shader compiler's or linker's messages
};

class ColumnSceneGl {
 public:
  // With the context current; the shader files are read from folder.
  SceneSetup Create(QOpenGLExtraFunctions& gl, const std::string& folder);
  // Clears to the background and draws the columns.
  void Draw(QOpenGLExtraFunctions& gl, const SceneConstants& constants,
            std::span<const ColumnInstance> columns);
  void Release(QOpenGLExtraFunctions& gl);
  bool IsReady() const { return program_ != 0; }

 private:
  SceneSetup BuildProgram(QOpenGLExtraFunctions& gl, const std::string& folder);
  void BuildBuffers(QOpenGLExtraFunctions& gl);

  unsigned program_ = 0;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0, indexBuffer_ = 0, instanceBuffer_ = 0, constantBuffer_ = 0;
};
