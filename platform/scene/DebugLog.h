#pragma once
// The debug log: information, warning and error lines, sent to any number of sinks (text on
// stderr, a JSON-lines trace, an in-memory capture for tests). The text of an information or
// warning line is exactly what the game wrote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace ow {

enum class LogLevel { Info, Warning, Error };
const char* levelName(LogLevel l);

struct LogLine {
  std::uint64_t frame = 0;
  double time = 0;
  LogLevel level = LogLevel::Info;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogLine& line) = 0;
};

class DebugLog {
 public:
  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  void addSink(std::shared_ptr<LogSink> sink) { sinks_.push_back(std::move(sink)); }
  void removeSink(const std::shared_ptr<LogSink>& sink);
  // Where frame numbers and game time come from.
  std::function<std::uint64_t()> frameSource;
  std::function<double()> timeSource;

 private:
  std::vector<std::shared_ptr<LogSink>> sinks_;
};

// Human-readable lines, on stderr or into a file, of `least` and above, with control characters
// escaped (see escapeControls). A sink that owns its file (`name` says which) checks every line:
// the first that cannot be written is reported once on stderr with the reason, and nothing more
// is written there. With a `limit`, once the next line would take the output past that many
// bytes the sink writes one last line saying the log was cut there, and nothing after it.
class TextSink : public LogSink {
 public:
  explicit TextSink(LogLevel least = LogLevel::Info, std::FILE* out = stderr, bool owned = false,
                    std::string name = {}, std::uintmax_t limit = 0)
      : out_(out), owned_(owned), least_(least), name_(std::move(name)), limit_(limit) {}
  ~TextSink() override;
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;
  void write(const LogLine& line) override;
  bool cut() const { return cut_; }

 private:
  void lost(int error);
  std::FILE* out_;
  bool owned_;
  LogLevel least_;
  std::string name_;
  bool failed_ = false;
  std::uintmax_t limit_;
  std::uintmax_t written_ = 0;
  bool cut_ = false;
};

// Passes on to `inner` only the lines `keep` takes.
class FilterSink : public LogSink {
 public:
  FilterSink(std::shared_ptr<LogSink> inner, std::function<bool(const LogLine&)> keep)
      : inner_(std::move(inner)), keep_(std::move(keep)) {}
  void write(const LogLine& line) override {
    if (!keep_ || keep_(line)) inner_->write(line);
  }

 private:
  std::shared_ptr<LogSink> inner_;
  std::function<bool(const LogLine&)> keep_;
};

// `text` with every control character written as an escape ("\n", "\u001b", the C1 range of
// UTF-8 too), so text from outside can neither start a line of its own nor drive a terminal.
std::string escapeControls(std::string_view text);

// One JSON object per line: {"frame":..,"time":..,"level":"info","text":".."}. Every write is
// checked; after the first failure nothing more is written, and `close` reports it.
//
// A trace is many short lines, and each write reaching the file system costs far more than the
// line (under node most of all): a file the sink owns gathers up to kHeldBytes. The lines are
// written out when a warning or an error comes (what goes wrong is on disk at once, whatever
// follows), when a line comes more than kHeldSeconds after the last write-out (a run at a
// person's pace keeps its file current), when the buffer is full, and at the close.
class TraceSink : public LogSink {
 public:
  static constexpr std::size_t kHeldBytes = 64 * 1024;
  static constexpr double kHeldSeconds = 0.1;
  // Seconds on a steady clock; the system's unless a test gives its own.
  using Clock = std::function<double()>;

  TraceSink(std::FILE* out, bool owned, Clock clock = {});
  ~TraceSink() override;
  void write(const LogLine& line) override;
  // Flushes, and closes a stream the sink owns. False when a write, the flush or the close
  // failed, with the failing call's reason in `cause`.
  bool close(std::string& cause);

 private:
  double now() const;
  std::FILE* out_;
  bool owned_;
  Clock clock_;
  std::unique_ptr<char[]> buffer_;  // the owned stream's, which it outlives
  double lastOut_ = 0;
  int failed_ = 0;  // the first failure's error number
};
std::string traceJson(const LogLine& line);

// Keeps every line, for tests.
class CaptureSink : public LogSink {
 public:
  void write(const LogLine& line) override { lines.push_back(line); }
  std::vector<std::string> texts() const;
  std::vector<std::string> texts(LogLevel level) const;
  void clear() { lines.clear(); }
  std::vector<LogLine> lines;
};

// "True" / "False", as the game writes its flags.
inline const char* boolText(bool b) { return b ? "True" : "False"; }

// Composite formatting: "{0} ... {1}".
template <class... A>
std::string compose(fmt::format_string<A...> f, A&&... args) {
  return fmt::format(f, std::forward<A>(args)...);
}

}  // namespace ow
