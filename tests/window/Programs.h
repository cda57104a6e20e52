#pragma once
// Running the game and its helpers (a virtual display, xdotool) from a test, as a player's
// desktop would.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ow::test {

inline pid_t spawn(const std::vector<std::string>& argv) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// Asks it to end, and makes sure it has after five seconds.
inline void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Whether it still runs; once it has ended, its exit code (or 128 and the signal) in `ended`.
inline bool running(pid_t pid, int& ended) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, WNOHANG) != pid) return pid > 0;
  ended = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

// Waits for it to end by itself, up to `seconds`; its exit code, or -1 if it had to be stopped.
inline int awaitExit(pid_t pid, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  stop(pid);
  return -1;
}

// How long a test waits for one thing it needs (a window, a lit station, a line in the log)
// before it fails saying what never came: far more than a loaded machine takes, far less than
// the test's own time limit.
inline constexpr double kPatience = 90;

// Asks `ready` until it holds, at most `seconds`; whether it came. Nothing here waits for a
// time: a fast machine goes on at once, a slow one only takes longer.
inline bool waitUntil(const std::function<bool()>& ready, double seconds = kPatience) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// How many lines of a log file (the game's `--log`, written line by line) hold `text`.
inline int linesWith(const std::string& file, const std::string& text) {
  std::ifstream in(file);
  int n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

inline bool run(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

// An X display of its own for the test's windows, numbered apart from other tests' by the pid.
class VirtualDisplay {
 public:
  VirtualDisplay(int base, int width, int height) : name_(":" + std::to_string(base + getpid() % 400)) {
    server_ = spawn({"Xvfb", name_, "-screen", "0",
                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"});
    setenv("DISPLAY", name_.c_str(), 1);
    // Ready once it answers a client.
    if (!waitUntil([] { return run("xdotool getdisplaygeometry >/dev/null 2>&1"); })) {
      stop(server_);
      throw std::runtime_error("the virtual display " + name_ + " never answered");
    }
  }
  ~VirtualDisplay() { stop(server_); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  pid_t server_ = -1;
};

}  // namespace ow::test
