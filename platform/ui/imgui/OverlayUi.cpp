#include "platform/ui/imgui/OverlayUi.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdint>

#include "platform/ui/imgui/OverlayStyle.h"

namespace ow {

OverlayUi::OverlayUi(Settings& settings, Texts& texts) : widgets_(settings, texts) {
#ifdef __ANDROID__
  widgets_.touchControls = true;  // a phone: the touch controls show from the start
#endif
}

OverlayUi::~OverlayUi() { shutdown(); }

bool OverlayUi::init(SDL_Window* window, const AssetReader& reader, const std::filesystem::path& resources) {
  widgets_.loadFont(reader, resources);
  window_ = window;
  if (window_) platformReady_ = ImGui_ImplSDL2_InitForOpenGL(window_, nullptr);
  // The widget library's own renderer, built for OpenGL ES 3; it leaves the GL state as it
  // found it, so the 3D renderer is undisturbed.
  started_ = ImGui_ImplOpenGL3_Init("#version 300 es") && ImGui_ImplOpenGL3_CreateDeviceObjects();
  if (started_) keepGlyphCoverageOnly();
  return started_ && (platformReady_ || !window_);
}

// The widget library's renderer uploads the glyphs as colour, four bytes a texel, all of them
// white but for their coverage. The same texture holds one byte a texel instead, the coverage,
// read back as white with that alpha: the same picture in a quarter of the memory. The atlas's
// own copies of the glyphs then go; it keeps the font's bytes, so it can rasterise them again
// should the texture have to be made anew.
void OverlayUi::keepGlyphCoverageOnly() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
#ifdef __EMSCRIPTEN__
  // WebGL 2 reads no texture swizzle: there the widget library's white-and-alpha texture stays.
  atlas.ClearTexData();
  return;
#endif
  unsigned char* coverage = nullptr;
  int width = 0, height = 0;
  if (!atlas.TexPixelsUseColors) atlas.GetTexDataAsAlpha8(&coverage, &width, &height);
  const auto texture = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(atlas.TexID));
  if (coverage && texture && width > 0 && height > 0) {
    GLint bound = 0, alignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  }
  atlas.ClearTexData();
}

bool OverlayUi::handleEvent(const SDL_Event& event) {
  if (!platformReady_) return false;
  widgets_.makeCurrent();
  switch (event.type) {
    case SDL_FINGERDOWN:
      widgets_.touchControls = true;  // someone is using the touch screen
      if (touch_.finger < 0) {
        touch_.finger = event.tfinger.fingerId;
        touch_.down = touch_.pressed = true;
        touch_.x = event.tfinger.x;
        touch_.y = event.tfinger.y;
      }
      break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      widgets_.touchControls = true;
      if (event.tfinger.fingerId == touch_.finger) {
        touch_.x = event.tfinger.x;
        touch_.y = event.tfinger.y;
        if (event.type == SDL_FINGERUP) {
          touch_.finger = -1;
          touch_.down = false;
          touch_.lifted = true;
        }
      }
      break;
    default:
      break;
  }
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  return takes(event.type, io.WantCaptureMouse, io.WantCaptureKeyboard);
}

bool OverlayUi::takes(std::uint32_t type, bool wantsMouse, bool wantsKeyboard) {
  switch (type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
      return wantsMouse;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      return wantsKeyboard;
    default:
      // Releases always reach the game, or a finger that pressed the on-screen pause button
      // would stay down under the menu it opened; the pad is read by both, and its pause
      // button must go on working while a menu has the focus.
      return false;
  }
}

void OverlayUi::draw(Runtime& rt, int width, int height) {
  if (!started_) return;
  widgets_.makeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  if (platformReady_) {
    ImGui_ImplSDL2_NewFrame();
    // Laid out for the framebuffer drawn into: the window's own, or a picture of another size
    // (a screenshot after the window was resized or went fullscreen). For the window's this is
    // the window's size, as the window system said.
    const ImVec2 perPoint = io.DisplayFramebufferScale;
    if (perPoint.x > 0 && perPoint.y > 0 && width > 0 && height > 0)
      io.DisplaySize =
          ImVec2(static_cast<float>(width) / perPoint.x, static_cast<float>(height) / perPoint.y);
    // A finger points and presses where it is; a tap quicker than a frame is still held down
    // for one, and the frame after it lets go there, so the button under it is pressed.
    if (touch_.down || touch_.pressed || touch_.lifted) {
      const bool held = touch_.down || touch_.pressed;
      io.MousePos = ImVec2(touch_.x * io.DisplaySize.x, touch_.y * io.DisplaySize.y);
      io.MouseDown[0] = held;
      touch_.pressed = false;
      if (!held) touch_.lifted = false;
    }
  } else {
    // No window to ask: the size given is the screen, the clock is SDL's.
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    const std::uint64_t now = SDL_GetPerformanceCounter();
    io.DeltaTime =
        lastCounter_ ? static_cast<float>(double(now - lastCounter_) / double(SDL_GetPerformanceFrequency()))
                     : 1.0f / 60.0f;
    lastCounter_ = now;
  }
  // A coarse clock (a browser's) can give two frames the same tick; the widgets need time to pass.
  if (io.DeltaTime <= 0) io.DeltaTime = 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  widgets_.frame(rt);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void OverlayUi::shutdown() {
  if (!started_ && !platformReady_) return;
  widgets_.makeCurrent();
  if (started_) ImGui_ImplOpenGL3_Shutdown();
  if (platformReady_) ImGui_ImplSDL2_Shutdown();
  started_ = platformReady_ = false;
}

}  // namespace ow
