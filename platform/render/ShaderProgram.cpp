/*
 * Turns a vertex and a fragment source into one linked GL program, or into a null result with the
 * driver's log in the caller's error text. Build compiles both stages, links them and hands over
 * an object whose destructor deletes the program, so a GL context must be current from Build to
 * destruction.
 */
#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace platform {

namespace {

// GL counts the terminator in the log length, and the buffer has at least one zeroed char, so an
// empty log comes back as an empty string.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
  else glGetShaderInfoLog(object, length, nullptr, log.data());
  return std::string(log.data());
}

// Returns 0 on failure with the shader object already deleted; GL never gives 0 to a real shader,
// so callers can test it.
GLuint Compile(GLenum kind, const char* source, const std::string& what, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = "the " + what + " shader does not compile: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const std::string& name, const char* vertexSource,
                                                    const char* fragmentSource, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name + " vertex", error);
  if (!vs) return nullptr;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name + " fragment", error);
  if (!fs) {
    glDeleteShader(vs);
    return nullptr;
  }
  std::unique_ptr<ShaderProgram> p(new ShaderProgram());
  p->id_ = glCreateProgram();
  glAttachShader(p->id_, vs);
  glAttachShader(p->id_, fs);
  glLinkProgram(p->id_);
  // Shaders attached to a program are only marked for deletion here and go when the program does,
  // so no path below has to free them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(p->id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "the " + name + " shader does not link: " + InfoLog(p->id_, true);
    // Leaving here destroys p, whose destructor deletes the program that did not link.
    return nullptr;
  }
  return p;
}

ShaderProgram::~ShaderProgram() {
  if (id_) glDeleteProgram(id_);
}

void ShaderProgram::Use() const { glUseProgram(id_); }

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace platform
