#pragma once
// One run of the game: the runtime with its backends, the scene, and the loop.
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/Options.h"
#include "platform/scene/Files.h"
#include "platform/scene/Runtime.h"

namespace ow {

class Bot;
struct Host;
class RunRecorder;

// Where the generated resources and the scene files are: next to the executable.
struct GamePaths {
  std::filesystem::path resources;  // holds Image/ and Audio/
  std::filesystem::path scenes;     // holds <name>.json
};
GamePaths findGamePaths(const std::filesystem::path& executable);
// The file a `--scene` value names: a path as it is (one with a "/" or ending in ".json"), a
// name as the scene of that name; nothing for a name that is no scene name.
std::optional<std::filesystem::path> sceneFileFor(const std::string& nameOrFile, const GamePaths& paths);

// Output the run was asked for that cannot be written (the trace file cannot be opened).
struct OutputLost : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Session {
 public:
  Session(const Options& options, GamePaths paths);
  ~Session();
  Runtime& runtime() { return *runtime_; }
  // What the run keeps beyond any scene (the settings and their file, the title's state), handed
  // to the runtime and, by the window, to each backend.
  Host& host() { return *host_; }
  // The run record: what the exit panel tells about the run, and what the best run is made of.
  const std::shared_ptr<const RunRecorder>& runRecord() const { return record_; }

  // Writes the debug log from now on to `file` (replacing the last run's), at most
  // kLogFileLimit bytes: every line when `whole`, otherwise none that tells what a station
  // holds. `kind` says who named the file (the game's folder, or the command line). False,
  // with a warning line, if it cannot be written.
  bool keepLogInFile(const std::filesystem::path& file, bool whole, OutputKind kind = OutputKind::Kept);
  // Why the last keepLogInFile failed, in words.
  const std::string& logProblem() const { return logProblem_; }
  // Loads the first scene; false (with the reason on stderr) if it cannot be loaded.
  bool start();
  // Runs with the fixed frame time until the run ends; returns the process's exit code.
  int runHeadless();
  // Runs one frame of `seconds` real time; false once the run should end.
  bool frame(double seconds);
  int exitCode() const;
  // Writes out and closes the trace; false (with one line on stderr naming the file and the
  // cause) when any of it could not be written.
  bool closeTrace();
  // Puts the camera at a world position, looking along yaw and pitch (degrees).
  void placeCamera(const std::vector<float>& xyzYawPitch);

 private:
  std::unique_ptr<Scene> makeScene(const std::string& nameOrFile, std::string& error);
  Options options_;
  GamePaths paths_;
  std::shared_ptr<Host> host_;
  std::unique_ptr<Runtime> runtime_;
  double limit_ = 0;
  std::shared_ptr<const RunRecorder> record_;
  std::shared_ptr<Bot> bot_;
  std::shared_ptr<TraceSink> trace_;
  std::string logProblem_;
};

}  // namespace ow
