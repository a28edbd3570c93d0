/*
 * Draws a field of columns as instances of one cube, with position and colour taken per column
 * from a buffer. Create compiles and links the shaders, then builds the buffers; Draw clears the
 * target, uploads the constants and columns and issues one instanced call; Release frees the GL
 * objects. The GL context that owns the objects must be current in each of these calls. Object
 * names of 0 mean nothing is held, which lets Release run after a partial set-up.
 */
#include "viewer/ui/column_scene_gl.h"

#include <QOpenGLExtraFunctions>
#include <cstddef>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

struct CubeVertex {
  float position[3];
  float normal[3];
};
// Six floats without padding: the stride is 24 and the normal starts at byte 12, as BuildBuffers
// tells GL.
static_assert(sizeof(CubeVertex) == 24);

// Side 2 about the origin, four vertices a face, normals outwards.
constexpr CubeVertex kCube[24] = {
    {{-1, 1, -1}, {0, 1, 0}},   {{1, 1, -1}, {0, 1, 0}},    {{1, 1, 1}, {0, 1, 0}},
    {{-1, 1, 1}, {0, 1, 0}},    {{-1, -1, -1}, {0, -1, 0}}, {{1, -1, -1}, {0, -1, 0}},
    {{1, -1, 1}, {0, -1, 0}},   {{-1, -1, 1}, {0, -1, 0}},  {{-1, -1, 1}, {-1, 0, 0}},
    {{-1, -1, -1}, {-1, 0, 0}}, {{-1, 1, -1}, {-1, 0, 0}},  {{-1, 1, 1}, {-1, 0, 0}},
    {{1, -1, 1}, {1, 0, 0}},    {{1, -1, -1}, {1, 0, 0}},   {{1, 1, -1}, {1, 0, 0}},
    {{1, 1, 1}, {1, 0, 0}},     {{-1, -1, -1}, {0, 0, -1}}, {{1, -1, -1}, {0, 0, -1}},
    {{1, 1, -1}, {0, 0, -1}},   {{-1, 1, -1}, {0, 0, -1}},  {{-1, -1, 1}, {0, 0, 1}},
    {{1, -1, 1}, {0, 0, 1}},    {{1, 1, 1}, {0, 0, 1}},     {{-1, 1, 1}, {0, 0, 1}},
};

// Six indices make a face of two triangles: 3, 1, 0 and 2, 1, 3 share the diagonal 1-3 of the
// first face. The count 36 and the 16-bit type are repeated in Draw's call and must change with
// this table.
constexpr std::uint16_t kCubeIndices[36] = {3,  1,  0,  2,  1,  3,  6,  4,  5,  7,  4,  6,
                                            11, 9,  8,  10, 9,  11, 14, 12, 13, 15, 12, 14,
                                            19, 17, 16, 18, 17, 19, 22, 20, 21, 23, 20, 22};

// A file that can't be opened gives nothing, while an empty one gives an empty string and is left
// for the shader compiler to judge.
std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ShaderLog(QOpenGLExtraFunctions& gl, GLuint shader) {
  GLint length = 0;
  gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one character is allocated, even when the driver reports a log length of 0.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  gl.glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log;
}

// The shader object, 0 with the reason in log.
GLuint CompileShader(QOpenGLExtraFunctions& gl, GLenum kind, const std::string& path,
                     std::string& log) {
  const std::optional<std::string> source = ReadText(path);
  if (!source) {
    log = "cannot read " + path;
    return 0;
  }
  const GLuint shader = gl.glCreateShader(kind);
  const char* text = source->c_str();
  gl.glShaderSource(shader, 1, &text, nullptr);
  gl.glCompileShader(shader);
  GLint ok = GL_FALSE;
  gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  log = path + ": " + ShaderLog(gl, shader);
  // A failed shader is deleted here, so the caller has nothing to free when it gets 0.
  gl.glDeleteShader(shader);
  return 0;
}

}  // namespace

SceneSetup ColumnSceneGl::Create(QOpenGLExtraFunctions& gl, const std::string& folder) {
  SceneSetup setup = BuildProgram(gl, folder);
  if (setup.error != SceneError::kNone) return setup;
  BuildBuffers(gl);
  // GL keeps an error flag until it is read, so one check after the whole set-up catches a failure
  // in any of its calls.
  if (gl.glGetError() != GL_NO_ERROR) {
    Release(gl);
    return {SceneError::kOpenGl, "buffer set-up failed"};
  }
  return setup;
}

SceneSetup ColumnSceneGl::BuildProgram(QOpenGLExtraFunctions& gl, const std::string& folder) {
  std::string log;
  const GLuint vertex =
      CompileShader(gl, GL_VERTEX_SHADER, folder + "/" + kColumnVertexShader, log);
  // The fragment shader is tried only after the vertex shader compiled, so log keeps the first
  // failure's text.
  const GLuint fragment =
      vertex ? CompileShader(gl, GL_FRAGMENT_SHADER, folder + "/" + kColumnFragmentShader, log) : 0;
  if (!fragment) {
    if (vertex) gl.glDeleteShader(vertex);
    return {SceneError::kShaders, log};
  }
  program_ = gl.glCreateProgram();
  gl.glAttachShader(program_, vertex);
  gl.glAttachShader(program_, fragment);
  gl.glLinkProgram(program_);
  // Deleting an attached shader merely marks it; GL frees it together with the program.
  gl.glDeleteShader(vertex);
  gl.glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  gl.glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  const GLuint block = gl.glGetUniformBlockIndex(program_, "SceneConstants");
  // A program that links but has no SceneConstants block is refused too, because that block is
  // Draw's way of passing the constants.
  if (linked != GL_TRUE || block == GL_INVALID_INDEX) {
    GLint length = 0;
    gl.glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::string message(static_cast<std::size_t>(std::max(length, 1)), '\0');
    gl.glGetProgramInfoLog(program_, length, nullptr, message.data());
    gl.glDeleteProgram(program_);
    // Zeroed so that Release doesn't delete the same program again.
    program_ = 0;
    return {SceneError::kShaders, "link: " + message};
  }
  // Binding point 0 must match the one Draw gives to glBindBufferBase.
  gl.glUniformBlockBinding(program_, block, 0);
  return {};
}

void ColumnSceneGl::BuildBuffers(QOpenGLExtraFunctions& gl) {
  gl.glGenVertexArrays(1, &vertexArray_);
  // The vertex array records the attribute layout and the index buffer, so it has to be bound
  // before them; Draw then restores everything by binding it alone.
  gl.glBindVertexArray(vertexArray_);
  gl.glGenBuffers(1, &vertexBuffer_);
  gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  gl.glBufferData(GL_ARRAY_BUFFER, sizeof kCube, kCube, GL_STATIC_DRAW);
  gl.glEnableVertexAttribArray(0);
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CubeVertex),
                           reinterpret_cast<void*>(offsetof(CubeVertex, position)));
  gl.glEnableVertexAttribArray(1);
  gl.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(CubeVertex),
                           reinterpret_cast<void*>(offsetof(CubeVertex, normal)));
  gl.glGenBuffers(1, &indexBuffer_);
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kCubeIndices, kCubeIndices, GL_STATIC_DRAW);
  gl.glGenBuffers(1, &instanceBuffer_);
  // glVertexAttribPointer takes the buffer bound at that moment, so this must come after the
  // cube's attributes and before attributes 2 and 3.
  gl.glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  gl.glEnableVertexAttribArray(2);
  gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(ColumnInstance),
                           reinterpret_cast<void*>(offsetof(ColumnInstance, x)));
  // A divisor of 1 advances the attribute once per column instead of once per vertex, so the
  // cube's 24 vertices share one column's data.
  gl.glVertexAttribDivisor(2, 1);
  gl.glEnableVertexAttribArray(3);
  gl.glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(ColumnInstance),
                           reinterpret_cast<void*>(offsetof(ColumnInstance, colour)));
  gl.glVertexAttribDivisor(3, 1);
  gl.glBindVertexArray(0);
  gl.glGenBuffers(1, &constantBuffer_);
  gl.glBindBuffer(GL_UNIFORM_BUFFER, constantBuffer_);
  // Reserves the space without contents; Draw fills it with glBufferSubData, which can't enlarge a
  // buffer.
  gl.glBufferData(GL_UNIFORM_BUFFER, sizeof(SceneConstants), nullptr, GL_DYNAMIC_DRAW);
  gl.glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

void ColumnSceneGl::Draw(QOpenGLExtraFunctions& gl, const SceneConstants& constants,
                         std::span<const ColumnInstance> columns) {
  const auto& b = kSceneBackground;
  gl.glClearColor(b[0], b[1], b[2], b[3]);
  gl.glClearDepthf(1.0f);
  gl.glEnable(GL_DEPTH_TEST);
  gl.glDepthFunc(GL_LESS);
  // Depth writes must be on before glClear, which otherwise leaves the old depth values in place.
  gl.glDepthMask(GL_TRUE);
  gl.glDisable(GL_CULL_FACE);
  gl.glDisable(GL_BLEND);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Tested after the clear, so a scene without columns still shows the background.
  if (!IsReady() || columns.empty()) return;
  gl.glUseProgram(program_);
  gl.glBindBuffer(GL_UNIFORM_BUFFER, constantBuffer_);
  gl.glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof constants, &constants);
  gl.glBindBufferBase(GL_UNIFORM_BUFFER, 0, constantBuffer_);
  gl.glBindVertexArray(vertexArray_);
  gl.glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // The storage is allocated anew per draw, so the number of columns may differ from frame to
  // frame.
  gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(columns.size_bytes()), columns.data(),
                  GL_STREAM_DRAW);
  // With an index buffer bound, the null pointer is a byte offset of 0 into it.
  gl.glDrawElementsInstanced(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr,
                             static_cast<GLsizei>(columns.size()));
  gl.glBindVertexArray(0);
  gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
  gl.glUseProgram(0);
  gl.glDisable(GL_DEPTH_TEST);
}

// Names are set to 0 once deleted, so a second call does nothing and Create can be used again.
void ColumnSceneGl::Release(QOpenGLExtraFunctions& gl) {
  for (unsigned* buffer : {&vertexBuffer_, &indexBuffer_, &instanceBuffer_, &constantBuffer_}) {
    if (*buffer) gl.glDeleteBuffers(1, buffer);
    *buffer = 0;
  }
  if (vertexArray_) gl.glDeleteVertexArrays(1, &vertexArray_);
  vertexArray_ = 0;
  if (program_) gl.glDeleteProgram(program_);
  program_ = 0;
}
