/*
 * Stamps each log line with the current frame and game time and hands it to the sinks in the order
 * they were added. The file sinks turn it into escaped text or JSON, while the capture sink's
 * stored lines are read back as plain strings. Both file sinks stop at their first failure, but
 * TextSink reports it on stderr at once and TraceSink keeps the error number until close is
 * called.
 */
#include "platform/scene/DebugLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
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

// With no sinks, neither source is called. The loop walks sinks_ itself, so a sink must not add or
// remove sinks from within its write.
void DebugLog::write(LogLevel level, std::string_view text) {
  if (sinks_.empty()) return;
  LogLine line;
  line.frame = frameSource ? frameSource() : 0;
  line.time = timeSource ? timeSource() : 0.0;
  line.level = level;
  line.text = std::string(text);
  for (auto& s : sinks_) s->write(line);
}

void DebugLog::removeSink(const std::shared_ptr<LogSink>& sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

TextSink::~TextSink() {
  if (!owned_ || !out_) return;
  errno = 0;
  if (std::fclose(out_) != 0 && !failed_) lost(errno);
}

// Callers clear errno first, so 0 here means the stream gave no reason, and EIO stands in for it.
void TextSink::lost(int error) {
  failed_ = true;
  std::fprintf(stderr, "ostwick: the debug log %s is cut short: %s\n", escapeControls(name_).c_str(),
               systemReason(error ? error : EIO).c_str());
}

void TextSink::write(const LogLine& line) {
  if (!out_ || failed_ || cut_ || static_cast<int>(line.level) < static_cast<int>(least_)) return;
  std::string text = line.level == LogLevel::Info ? std::string() : std::string(levelName(line.level)) + ": ";
  text += escapeControls(line.text);
  text += '\n';
  // Counts the escaped line with its prefix and newline. With a limit of 100 and 90 bytes written,
  // a 10-byte line still goes out, while an 11-byte one is replaced by the notice, which may
  // itself pass the limit.
  if (limit_ > 0 && written_ + text.size() > limit_) {
    cut_ = true;
    text = fmt::format("[the log was cut here: it reached its limit of {} bytes]\n", limit_);
  }
  written_ += text.size();
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), out_) == text.size();
  // A file of its own is flushed line by line, so it holds everything up to a crash, and a full
  // disk shows at the line it cuts.
  if (owned_ && (!written || std::fflush(out_) != 0)) lost(errno);
}

namespace {
// A control character as the trace writes it: "\\n", "\\r", "\\t" or "\\u001b".
void appendControl(std::string& out, unsigned char c) {
  switch (c) {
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
      out += fmt::format("\\u{:04x}", c);
  }
}

void appendEscaped(std::string& out, std::string_view s) {
  // Unsigned, because as negative chars the bytes of UTF-8 text would pass the test for controls
  // below 0x20.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      appendControl(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
}
}  // namespace

std::string escapeControls(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // U+0080 to U+009F, two bytes in UTF-8: some terminals take them as controls too.
    const auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
    if (c == 0xc2 && next >= 0x80 && next <= 0x9f)
      appendControl(out, static_cast<unsigned char>(s[++i]));
    else if (c < 0x20 || c == 0x7f)
      appendControl(out, c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

std::string traceJson(const LogLine& line) {
  // Game time to a tenth of a millisecond, in its shortest form ("2.05").
  double t = std::round(line.time * 1e4) / 1e4;
  std::string out = fmt::format("{{\"frame\":{},\"time\":{},\"level\":\"{}\",\"text\":\"", line.frame, t,
                                levelName(line.level));
  appendEscaped(out, line.text);
  out += "\"}";
  return out;
}

TraceSink::TraceSink(std::FILE* out, bool owned, Clock clock)
    : out_(out), owned_(owned), clock_(std::move(clock)) {
  // Only a stream the sink opened is sure to have seen no output yet, as setvbuf needs.
  if (out_ && owned_) {
    buffer_ = std::make_unique<char[]>(kHeldBytes);
    // If setvbuf refuses the buffer, the stream keeps its own and this one is freed.
    if (std::setvbuf(out_, buffer_.get(), _IOFBF, kHeldBytes) != 0) buffer_.reset();
  }
  lastOut_ = now();
}

double TraceSink::now() const {
  if (clock_) return clock_();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The cause is dropped here, so an owner who wants to know of a failure must call close first.
TraceSink::~TraceSink() {
  std::string cause;
  close(cause);
}

void TraceSink::write(const LogLine& line) {
  if (!out_ || failed_) return;
  std::string s = traceJson(line);
  s += '\n';
  errno = 0;
  if (std::fwrite(s.data(), 1, s.size(), out_) != s.size()) {
    failed_ = errno ? errno : EIO;
    return;
  }
  const double at = now();
  // No timer runs, so held lines wait for a later one. After a write-out at 5.00, an information
  // line at 5.08 is held, and one at 5.12 flushes both.
  if (line.level == LogLevel::Info && at - lastOut_ <= kHeldSeconds) return;
  lastOut_ = at;
  errno = 0;
  if (std::fflush(out_) != 0) failed_ = errno ? errno : EIO;
}

// A second call skips the stream and gives the same result, since out_ is null and failed_ stays.
// On success `cause` is left as it was.
bool TraceSink::close(std::string& cause) {
  if (out_) {
    errno = 0;
    if (std::fflush(out_) != 0 && !failed_) failed_ = errno ? errno : EIO;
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

// Matches this level exactly, not the levels above it.
std::vector<std::string> CaptureSink::texts(LogLevel level) const {
  std::vector<std::string> out;
  for (auto& l : lines)
    if (l.level == level) out.push_back(l.text);
  return out;
}

}  // namespace ow
