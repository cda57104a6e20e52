#pragma once
// One run of the game: the runtime with its backends, the scene, and the loop.
#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "platform/scene/Runtime.h"

namespace ow {

class Bot;

// Where the generated resources and the scene files are: next to the executable.
struct GamePaths {
  std::filesystem::path resources;  // holds Image/ and Audio/
  std::filesystem::path scenes;     // holds <name>.json
};
GamePaths findGamePaths(const std::filesystem::path& executable);

class Session {
 public:
  Session(const Options& options, GamePaths paths);
  ~Session();
  Runtime& runtime() { return *runtime_; }

  // Loads the first scene; false (with the reason on stderr) if it cannot be loaded.
  bool start();
  // Runs with the fixed frame time until the run ends; returns the process's exit code.
  int runHeadless();
  // Runs one frame of `seconds` real time; false once the run should end.
  bool frame(double seconds);
  int exitCode() const;
  // Puts the camera at a world position, looking along yaw and pitch (degrees).
  void placeCamera(const std::vector<float>& xyzYawPitch);

 private:
  std::unique_ptr<Scene> makeScene(const std::string& nameOrFile, std::string& error);
  Options options_;
  GamePaths paths_;
  std::unique_ptr<Runtime> runtime_;
  double limit_ = 0;
  std::shared_ptr<Bot> bot_;
};

}  // namespace ow
