#include "app/Session.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "bot/Bot.h"
#include "game/GameComponents.h"
#include "game/GameTexts.h"
#include "game/LogPrivacy.h"
#include "game/PauseCounter.h"
#include "game/PlayerCues.h"
#include "game/RunRecord.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualPad.h"
#include "platform/kit/Host.h"
#include "platform/physics/bullet/BulletPhysics.h"
#include "platform/scene/Files.h"
#include "platform/sceneio/SceneFile.h"

namespace ow {

namespace {
std::string traceName(const std::string& trace) {
  return trace == "-" ? "cannot write the trace to standard output" : "cannot write the trace " + trace;
}
}  // namespace

GamePaths findGamePaths(const std::filesystem::path& executable) {
#ifdef __ANDROID__
  // On a phone the game's files are the app package's assets, which SDL's file streams serve by
  // paths relative to the package's assets folder.
  (void)executable;
  return GamePaths{"", "scenes"};
#endif
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir = fs::canonical(executable, ec).parent_path();
  if (ec) dir = fs::current_path();
  GamePaths p;
  p.resources = dir / "assets";
  p.scenes = dir / "assets" / "scenes";
  // Running from a build tree without copied scenes: fall back to the source tree's.
  if (!fs::is_directory(p.scenes, ec)) p.scenes = fs::path(OSTWICK_SOURCE_DIR) / "assets" / "scenes";
  return p;
}

Session::Session(const Options& options, GamePaths paths) : options_(options), paths_(std::move(paths)) {
  registerAllComponentKinds();
  runtime_ = std::make_unique<Runtime>();
  Runtime& rt = *runtime_;
  host_ = std::make_shared<Host>();
  // The scenes name their texts by key: the game's table is the run's.
  useGameTexts(host_->texts);
  Host::handTo(rt, host_);
  rt.resources().setRoot(paths_.resources);
  // A headless run tells everything; the window shows only what went wrong, and nothing that
  // tells what a station holds, unless --verbose (see keepLogInFile for its file).
  if (!options_.quiet) {
    const bool everything = options_.headless || options_.verbose;
    std::shared_ptr<LogSink> text =
        std::make_shared<TextSink>(everything ? LogLevel::Info : LogLevel::Warning);
    if (!everything) text = std::make_shared<FilterSink>(text, keepsTheAnswerToItself);
    rt.log().addSink(text);
  }
  if (!options_.trace.empty()) {
    const bool toStdout = options_.trace == "-";
    std::string cause;
    std::FILE* f = toStdout ? stdout : openOutputStream(options_.trace, OutputKind::Named, cause);
    if (!f) throw OutputLost(traceName(options_.trace) + ": " + cause);
    trace_ = std::make_shared<TraceSink>(f, !toStdout);
    rt.log().addSink(trace_);
  }
  if (options_.seed) rt.clockMillisecondOverride = *options_.seed;
  for (std::int32_t r : options_.rolls) rt.random().queue(r);
  rt.sceneSource = [this](const std::string& name, std::string& error) { return makeScene(name, error); };
  rt.setPhysics(std::make_shared<BulletPhysics>());
  limit_ = options_.seconds ? *options_.seconds : (options_.untilExit ? 3600.0 : 0.0);
  auto record = std::make_shared<RunRecorder>();
  record_ = record;
  rt.addStage(record);
  // What the player is told as they play: after the record, whose judgement the cues follow.
  rt.addStage(std::make_shared<PlayerCues>(record_));
  rt.addStage(std::make_shared<PauseCounter>());
  InputStage& input = InputStage::install(rt);
  Bot::Mode mode;
  if (!options_.autoplay.empty() && Bot::parseMode(options_.autoplay, mode)) {
    VirtualPad* pad = &input.pad();
    bot_ = std::make_shared<Bot>(mode, options_.seed.value_or(1),
                                 [pad](const InputActions& a) { pad->apply(a); });
    rt.addStage(bot_);
  }
}

Session::~Session() = default;

bool Session::closeTrace() {
  std::string cause;
  if (!trace_ || trace_->close(cause)) return true;
  printError(traceName(options_.trace) + ": " + cause);
  return false;
}

std::optional<std::filesystem::path> sceneFileFor(const std::string& nameOrFile, const GamePaths& paths) {
  if (nameOrFile.find('/') != std::string::npos || nameOrFile.ends_with(".json"))
    return std::filesystem::path(nameOrFile);
  if (!Resources::safePath(nameOrFile)) return std::nullopt;
  return paths.scenes / (nameOrFile + ".json");
}

std::unique_ptr<Scene> Session::makeScene(const std::string& nameOrFile, std::string& error) {
  const auto file = sceneFileFor(nameOrFile, paths_);
  if (!file) {
    error = "\"" + nameOrFile + "\" is not a scene name";
    return nullptr;
  }
  return loadSceneFile(*file, runtime_->resources(), error);
}

bool Session::keepLogInFile(const std::filesystem::path& file, bool whole, OutputKind kind) {
  std::string cause;
  std::FILE* f = openOutputStream(file, kind, cause);
  if (!f) {
    logProblem_ = cause;
    runtime_->log().warning("The debug log cannot be written to " + file.string() + ": " + cause);
    return false;
  }
  std::shared_ptr<LogSink> sink =
      std::make_shared<TextSink>(LogLevel::Info, f, true, file.string(), kLogFileLimit);
  if (!whole) sink = std::make_shared<FilterSink>(sink, keepsTheAnswerToItself);
  runtime_->log().addSink(sink);
  return true;
}

bool Session::start() {
  std::string error;
  auto scene = makeScene(options_.scene, error);
  if (!scene) {
    printError(error);
    return false;
  }
  runtime_->loadScene(std::move(scene));
  return true;
}

bool Session::frame(double seconds) {
  runtime_->frame(static_cast<float>(seconds));
  if (runtime_->quitRequested() || !runtime_->scene()) return false;
  if (options_.untilExit && runtime_->runFinished()) return false;
  // Frame times are single precision: 50 frames of 1/50 s sum to a hair under a second. Allow
  // for that rounding (a millionth of the limit, far less than a frame).
  if (limit_ > 0 && runtime_->time().gameTime >= limit_ - std::max(1e-9, limit_ * 1e-6)) return false;
  return true;
}

void Session::placeCamera(const std::vector<float>& v) {
  Scene* scene = runtime_->scene();
  if (!scene || v.size() != 5) return;
  if (SceneObject* cam = scene->mainCamera().get()) {
    cam->setPosition({v[0], v[1], v[2]});
    cam->setRotation(Quat::fromEulerDegrees({-v[4], v[3], 0}));
  }
}

int Session::exitCode() const {
  if (options_.untilExit && !runtime_->runFinished()) return kExitNotFinished;
  return kExitDone;
}

int Session::runHeadless() {
  const double dt = 1.0 / options_.fps;
  // Without a time limit a headless run would never end: stop after an hour of game time.
  if (limit_ <= 0) limit_ = 3600.0;
  // A run that is paused for good must still end: bound the frames too, at four times those
  // the limit needs. A frame counts at most the runtime's cap in game time, so a slow frame
  // rate needs more frames than its rate says. The options' ranges keep this far from
  // overflowing (at most some 3.5e8 frames).
  const double step = std::min(dt, static_cast<double>(runtime_->time().maxFrameTime));
  const auto maxFrames = static_cast<std::uint64_t>(std::ceil(limit_ / step) * 4) + 1000;
  while (runtime_->time().frame < maxFrames && frame(dt)) {}
  return exitCode();
}

}  // namespace ow
