#pragma once
// Runs the real game scene in-process, as `ostwick --headless` would, and keeps its log.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"
#include "platform/kit/Host.h"

namespace ow::test {

struct GameRun {
  explicit GameRun(Options o) {
    o.headless = true;
    o.quiet = true;
    options = o;
    session = std::make_unique<Session>(o, findGamePaths(OSTWICK_BINARY));
    capture = std::make_shared<CaptureSink>();
    session->runtime().log().addSink(capture);
  }
  Runtime& rt() { return session->runtime(); }
  // The run's texts: the game's table, in English unless a test says otherwise.
  Texts& texts() { return session->host().texts; }
  bool start() { return session->start(); }
  // Runs frames of `dt` until `seconds` of game time have passed or the run ends;
  // `each` runs after every frame and may stop the run by returning false.
  void run(double seconds, double dt = 1.0 / 60, const std::function<bool()>& each = {}) {
    double until = rt().time().gameTime + seconds;
    while (rt().time().gameTime < until) {
      if (!session->frame(dt)) break;
      if (each && !each()) break;
    }
  }
  std::vector<std::string> lines() const { return capture->texts(); }
  std::vector<std::string> errors() const { return capture->texts(LogLevel::Error); }
  bool has(const std::string& text) const {
    for (auto& l : capture->lines)
      if (l.text == text) return true;
    return false;
  }

  Options options;
  std::unique_ptr<Session> session;
  std::shared_ptr<CaptureSink> capture;
};

inline Options bot(const std::string& mode, int seed) {
  Options o;
  o.autoplay = mode;
  o.seed = seed;
  return o;
}

}  // namespace ow::test
