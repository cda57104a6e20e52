/*
 * Stamps log messages with frame and time and hands them to the attached sinks. TextSink prints
 * readable lines, TraceSink writes one JSON object per line and remembers its first write error,
 * and CaptureSink's lines can be fetched as texts. Formatting is left to the sinks, so each gets
 * the same LogLine.
 */
#include "platform/scene/DebugLog.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/scene/Files.h"

namespace ow {

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

// Errors are counted even with no sink attached; the line is built only when someone will receive
// it. A missing frame or time source gives 0.
void DebugLog::write(LogLevel level, std::string_view text) {
  if (level == LogLevel::Error) ++errors_;
  if (sinks_.empty()) return;
  LogLine line;
  line.frame = frameSource ? frameSource() : 0;
  line.time = timeSource ? timeSource() : 0.0;
  line.level = level;
  line.text = std::string(text);
  for (auto& s : sinks_) s->write(line);
}

// Removes every registration of this sink. Not to be called from a sink's write, since
// DebugLog::write is then walking the same vector.
void DebugLog::removeSink(const std::shared_ptr<LogSink>& sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

TextSink::~TextSink() {
  if (owned_ && out_) std::fclose(out_);
}

void TextSink::write(const LogLine& line) {
  // The filter relies on the numeric order of the LogLevel values.
  if (!out_ || static_cast<int>(line.level) < static_cast<int>(least_)) return;
  if (line.level == LogLevel::Info)
    std::fprintf(out_, "%s\n", line.text.c_str());
  else
    std::fprintf(out_, "%s: %s\n", levelName(line.level), line.text.c_str());
}

namespace {
void appendEscaped(std::string& out, std::string_view s) {
  // Unsigned, so that bytes from 0x80 up are not taken for control characters; UTF-8 text passes
  // through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
}
}  // namespace

std::string traceJson(const LogLine& line) {
  // Game time to a tenth of a millisecond, in its shortest form ("2.05").
  double t = std::round(line.time * 1e4) / 1e4;
  std::string out = fmt::format("{{\"frame\":{},\"time\":{},\"level\":\"{}\",\"text\":\"", line.frame, t,
                                levelName(line.level));
  appendEscaped(out, line.text);
  out += "\"}";
  return out;
}

// The reason is dropped here; call close first to learn whether the trace was written whole.
TraceSink::~TraceSink() {
  std::string cause;
  close(cause);
}

void TraceSink::write(const LogLine& line) {
  if (!out_ || failed_) return;
  std::string s = traceJson(line);
  s += '\n';
  // Cleared so that an older errno is not reported as this failure; EIO stands in when none is
  // set. After the first failure, write does nothing more.
  errno = 0;
  if (std::fwrite(s.data(), 1, s.size(), out_) != s.size()) failed_ = errno ? errno : EIO;
}

// Buffered output may fail only at the flush, so success is known only here. A second call skips
// the file and returns the same result, as failed_ is kept.
bool TraceSink::close(std::string& cause) {
  if (out_) {
    errno = 0;
    if (std::fflush(out_) != 0 && !failed_) failed_ = errno ? errno : EIO;
    // fclose comes before the failed_ test so that an owned file is closed even after an earlier
    // error, whose code is kept.
    if (owned_ && std::fclose(out_) != 0 && !failed_) failed_ = errno ? errno : EIO;
    out_ = nullptr;
  }
  if (!failed_) return true;
  cause = systemReason(failed_);
  return false;
}

std::vector<std::string> CaptureSink::texts() const {
  std::vector<std::string> out;
  for (auto& l : lines) out.push_back(l.text);
  return out;
}

std::vector<std::string> CaptureSink::texts(LogLevel level) const {
  std::vector<std::string> out;
  for (auto& l : lines)
    if (l.level == level) out.push_back(l.text);
  return out;
}

}  // namespace ow
