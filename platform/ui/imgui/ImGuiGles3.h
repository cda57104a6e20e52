#pragma once
// Draws ImGui's draw lists with OpenGL ES 3.0. (The ImGui library we build against carries a
// desktop-GL renderer that loads libGL by hand; on a GLES context, and on phones, this is the
// one that works.) It leaves the GL state as it found it, so the 3D renderer is undisturbed.
#include <cstdint>

struct ImDrawData;

namespace ow {

class ImGuiGles3 {
 public:
  ImGuiGles3() = default;
  ~ImGuiGles3() = default;  // GL objects go in shutdown(), while the context is current
  ImGuiGles3(const ImGuiGles3&) = delete;
  ImGuiGles3& operator=(const ImGuiGles3&) = delete;

  // With the GL context current and the current ImGui context's fonts added: compiles the
  // shaders and uploads the font atlas. False if the shaders do not build.
  bool init();
  void shutdown();
  void render(const ImDrawData* data);
  bool ready() const { return program_ != 0; }

 private:
  void setUpState(const ImDrawData* data, int fbWidth, int fbHeight);
  std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, font_ = 0;
  std::int32_t projection_ = -1, texture_ = -1;
};

}  // namespace ow
