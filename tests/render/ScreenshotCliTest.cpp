// `ostwick --screenshot FILE`: a picture at the end of a run without any display, at the size
// asked for, and a clear failure when it cannot be written.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string err;
};

Outcome ostwick(const std::string& args) {
  fs::path err = fs::temp_directory_path() / ("ostwick_cli_err_" + std::to_string(::getpid()));
  // No display at all: the offscreen path must not need one.
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " OSTWICK_BINARY " " + args + " 2>" + err.string();
  int status = std::system(cmd.c_str());
  Outcome r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  std::stringstream ss;
  ss << in.rdbuf();
  r.err = ss.str();
  fs::remove(err);
  return r;
}

TEST(ScreenshotCli, HeadlessRunWritesAPictureOfTheAskedSize) {
  fs::path out = fs::temp_directory_path() / ("ostwick_shot_" + std::to_string(::getpid()) + ".png");
  Outcome r = ostwick("--headless --quiet --seconds 0.1 --scene " OSTWICK_TEST_DATA
                      "/render_room.json --screenshot " +
                      out.string() + " --width 320 --height 200");
  ASSERT_EQ(r.code, 0) << r.err;
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(out.string().c_str(), &w, &h, &n)) << "not a picture: " << out;
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  // Not an empty frame: the room (with placeholder textures here) shows.
  unsigned char* px = stbi_load(out.string().c_str(), &w, &h, &n, 3);
  ASSERT_TRUE(px);
  long sum = 0;
  for (int i = 0; i < w * h * 3; ++i) sum += px[i];
  stbi_image_free(px);
  EXPECT_GT(sum / (w * h * 3), 10);
  fs::remove(out);
}

// A picture that cannot be written whole (no such folder, a full disk) is output lost: exit
// code 4 and one line naming the file and the cause; nothing half written stays.
TEST(ScreenshotCli, UnwritablePictureFailsTheRunWithAReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"/nonexistent-dir/shot.png", "No such file or directory"}, {"/dev/full", "No space left on device"}};
  for (auto [file, cause] : cases) {
    Outcome r = ostwick("--headless --quiet --seconds 0.05 --scene " OSTWICK_TEST_DATA
                        "/render_room.json --screenshot " +
                        std::string(file));
    EXPECT_EQ(r.code, 4) << file;
    EXPECT_EQ(r.err, "ostwick: cannot write the screenshot " + std::string(file) + ": " + cause + "\n");
  }
}

}  // namespace
