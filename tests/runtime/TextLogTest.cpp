// The debug log as text (stderr, last-run.log): one line per log line, whatever the text holds,
// and a file that cannot take it said once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/scene/DebugLog.h"

namespace ow {
namespace {

std::string readBack(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(TextLog, TextFromOutsideCannotStartALineOrDriveTheTerminal) {
  const struct Case {
    const char* name;
    LogLevel level;
    std::string text, written;
  } cases[] = {
      {"plain", LogLevel::Info, "Station 3 · normal", "Station 3 · normal\n"},
      {"a forged error line", LogLevel::Warning, "No texture at \"a\nerror: forged\"",
       "warning: No texture at \"a\\nerror: forged\"\n"},
      {"terminal colours", LogLevel::Error, "\x1b[31mred\x1b[0m", "error: \\u001b[31mred\\u001b[0m\n"},
      {"a carriage return over the line", LogLevel::Info, "ok\rerror: x", "ok\\rerror: x\n"},
      {"tab, DEL and NUL", LogLevel::Info,
       std::string("a\tb\x7f"
                   "c\0d",
                   7),
       "a\\tb\\u007fc\\u0000d\n"},
      {"a C1 control in UTF-8", LogLevel::Info,
       "a\xc2\x9b"
       "31m",
       "a\\u009b31m\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    {
      DebugLog log;
      log.addSink(std::make_shared<TextSink>(LogLevel::Info, f, false));
      log.write(c.level, c.text);
    }
    EXPECT_EQ(readBack(f), c.written);
    std::fclose(f);
  }
}

// A full disk under last-run.log: one line on stderr with the reason, not one per log line.
TEST(TextLog, ALogFileThatCannotBeWrittenIsReportedOnce) {
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(err);
  std::fflush(stderr);
  const int saved = ::dup(2);
  ::dup2(::fileno(err), 2);
  {
    DebugLog log;
    log.addSink(std::make_shared<TextSink>(LogLevel::Info, std::fopen("/dev/full", "w"), true, "/dev/full"));
    for (int i = 0; i < 3; ++i) log.info("Station " + std::to_string(i));
  }
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  EXPECT_EQ(readBack(err), "ostwick: the debug log /dev/full is cut short: No space left on device\n");
  std::fclose(err);
}

}  // namespace
}  // namespace ow
