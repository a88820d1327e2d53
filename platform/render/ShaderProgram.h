#pragma once
// A linked GL program from two sources. Compiled once at start-up: a compile or link error
// comes back with the driver's log so the run can end with it.
#include <memory>
#include <string>

namespace platform {

class ShaderProgram {
 public:
  static std::unique_ptr<ShaderProgram> Build(const std::string& name, const char* vertexSource,
                                              const char* fragmentSource, std::string& error);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  unsigned id() const { return id_; }
  void Use() const;
  // -1 for a uniform the program does not have (setting it is then a no-op in GL).
  int Uniform(const char* name) const;

 private:
  ShaderProgram() = default;
  unsigned id_ = 0;
};

}  // namespace platform
