// The built `ostwick` as a script would run it: exit codes, the one-line refusal of a bad
// option, and the JSON-lines trace on stdout.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Exit {
  int code = -1;
  std::string out, err;
};

// Reads a whole file as bytes. A file that cannot be opened gives an empty string, not an error,
// so a missing file and an empty one look alike to the caller.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A newline at the end adds no entry, so "a\n" and "a" both give one line and empty text gives
// none, but a blank line in between counts. The one-line checks on stderr rest on this.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The source tree, where `tests/data/...` paths are relative to.
const fs::path kSource = fs::path(OSTWICK_TEST_DATA).parent_path().parent_path();

// The process id keeps test programs running side by side out of each other's files. Within one
// process the same folder comes back on every call, so what an earlier test left there stays until
// something removes it.
fs::path scratch() {
  fs::path dir = fs::temp_directory_path() / ("ostwick_binary_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// `out` is where standard output goes (a shell redirection); by default, a file read back.
Exit run(const std::string& args, std::string out = "") {
  fs::path dir = scratch();
  if (out.empty()) out = ">'" + (dir / "out").string() + "'";
  // The shell moves to the source tree first, so relative scene paths resolve wherever the tests
  // were started. `args` goes in unquoted: it splits into options, and a caller must itself quote
  // an empty value or one with special characters. Input comes from /dev/null, so the program
  // cannot wait on a terminal.
  std::string cmd = "cd '" + kSource.string() + "' && " OSTWICK_BINARY_RUNNER " '" OSTWICK_BINARY "' " +
                    args + " " + out + " 2>'" + (dir / "err").string() + "' </dev/null";
  // With a redirection of the caller's own, such as `>&-`, nothing writes this file, and an
  // earlier run's output would be read back as this one's. The error file needs no such step, as
  // `2>` empties it.
  fs::remove(dir / "out");
  int status = std::system(cmd.c_str());
  Exit r;
  // std::system returns a wait status, not an exit code; WEXITSTATUS means something only after a
  // normal exit, and anything else becomes -1.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(dir / "out");
  r.err = slurp(dir / "err");
  return r;
}

const std::string kWarnings = "--headless --scene tests/data/scenes/warnings.json --quiet";

TEST(Binary, ABadOptionExitsWithCodeTwoAndOneLineNamingIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"--bogus", "--bogus"},
      {"--headless --fps", "--fps"},
      {"--seed many", "--seed"},
      {"--rolls 1,x", "--rolls"},
      {"--headless --fps 1e9", "--fps"},
      {"--headless --until-exit --seconds 1e20", "--seconds"},
      {"--headless --width 16384 --height 16384", "--width"},
      {"--headless --language de", "--language"}};
  for (auto [args, option] : cases) {
    Exit r = run(args);
    EXPECT_EQ(r.code, 2) << args;
    auto lines = linesOf(r.err);
    ASSERT_EQ(lines.size(), 1u) << args << ": " << r.err;
    EXPECT_NE(lines[0].find(option), std::string::npos) << lines[0];
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(Binary, HelpAndVersionGoToStdout) {
  Exit help = run("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--trace FILE"), std::string::npos);
  for (const char* documented : {"0.1 to 1000", "0.001 to 86400", "16 to 4096", "  3  ", "  4  output lost"})
    EXPECT_NE(help.out.find(documented), std::string::npos) << documented;
  Exit version = run("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("ostwick ", 0), 0u) << version.out;
}

// The trace on stdout holds one JSON object per log line and nothing else:
// {"frame":0,"time":0,"level":"warning","text":"..."}.
TEST(Binary, TraceToStdoutIsOneJsonObjectPerLogLine) {
  Exit r = run(kWarnings + " --seconds 1 --trace -");
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = linesOf(r.out);
  // Compares whole lines as text, which also fixes the order of the keys, the escaped quotes and
  // the plain 0 for the time; the parsed checks below would let these change unnoticed.
  ASSERT_EQ(
      lines,
      (std::vector<std::string>{
          R"({"frame":0,"time":0,"level":"warning","text":"No texture at \"Image/no_such_poster\"; showing a placeholder"})",
          R"({"frame":0,"time":0,"level":"warning","text":"No sound at \"Audio/no_such_chime\"; it will be silent"})"}))
      << r.out;
  for (auto& line : lines) {
    auto j = nlohmann::json::parse(line);
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "level", "text", "time"}));
    // The parser keeps a whole number without a sign as unsigned, so a frame written as -1 or 0.0
    // would fail here, while the time may have a fraction.
    EXPECT_TRUE(j["frame"].is_number_unsigned());
    EXPECT_TRUE(j["time"].is_number());
  }
  EXPECT_TRUE(r.err.empty()) << "--quiet keeps stderr clear: " << r.err;
}

TEST(Binary, TheSameOptionsGiveTheSameTraceAndAFileTraceMatchesStdout) {
  fs::path file = scratch() / "trace.jsonl";
  Exit a = run(kWarnings + " --seconds 2 --seed 5 --rolls 1,2 --trace -");
  Exit b = run(kWarnings + " --seconds 2 --seed 5 --rolls 1,2 --trace -");
  Exit c = run(kWarnings + " --seconds 2 --seed 5 --rolls 1,2 --trace '" + file.string() + "'");
  ASSERT_EQ(a.code, 0) << a.err;
  // Without this, two runs that both wrote nothing would pass as equal.
  EXPECT_FALSE(a.out.empty());
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(c.code, 0) << c.err;
  EXPECT_EQ(slurp(file), a.out);
}

TEST(Binary, WithoutQuietTheLogGoesToStderrAsText) {
  Exit r = run("--headless --scene tests/data/scenes/warnings.json --seconds 0.5");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find("warning: No texture at \"Image/no_such_poster\"; showing a placeholder"),
            std::string::npos)
      << r.err;
}

// A trace that cannot be written whole, or a log file that cannot be opened, is output lost:
// exit code 4, never 0, and one line naming the file and the cause. Also when the run itself
// did not finish (code 3).
TEST(Binary, ATraceThatCannotBeWrittenExitsWithCodeFour) {
  // `out` is the redirection handed to run(), where empty means the usual file; `line` is the
  // whole of stderr. /dev/full can be opened but fails writes for lack of space, and `>&-` starts
  // the program with its standard output closed. The --until-exit case would end with 3 if its
  // trace could be written, so it shows that 4 takes precedence.
  struct Case {
    std::string args, out, line;
  } cases[] = {
      {kWarnings + " --seconds 0.5 --trace /dev/full", "",
       "ostwick: cannot write the trace /dev/full: No space left on device"},
      {kWarnings + " --until-exit --seconds 0.5 --trace /dev/full", "",
       "ostwick: cannot write the trace /dev/full: No space left on device"},
      {kWarnings + " --seconds 0.5 --trace /nonexistent-dir/t.jsonl", "",
       "ostwick: cannot write the trace /nonexistent-dir/t.jsonl: No such file or directory"},
      {kWarnings + " --seconds 0.5 --trace -", ">&-",
       "ostwick: cannot write the trace to standard output: it is closed"},
      {kWarnings + " --seconds 0.5 --trace -", ">/dev/full",
       "ostwick: cannot write the trace to standard output: No space left on device"},
      // The log asked for by name is output too.
      {kWarnings + " --seconds 0.5 --log /", "",
       "ostwick: cannot write the log /: not a regular file, a pipe or a character device"},
  };
  for (const Case& c : cases) {
    Exit r = run(c.args, c.out);
    EXPECT_EQ(r.code, 4) << c.args << " " << c.out;
    EXPECT_EQ(linesOf(r.err), std::vector<std::string>{c.line}) << c.args << " " << c.out;
  }
}

TEST(Binary, UntilExitThatIsNeverReachedExitsWithCodeThree) {
  // Here --seconds is the upper limit on waiting for the exit. Reaching it first gives 3, which
  // tells the script apart from a run that ended as asked with 0.
  Exit r = run(kWarnings + " --until-exit --seconds 0.5");
  EXPECT_EQ(r.code, 3) << r.err;
}

TEST(Binary, ASceneThatCannotBeLoadedExitsWithCodeOneNamingFileAndPlace) {
  Exit bad = run("--headless --quiet --scene tests/data/scenes/half_bad.json --seconds 1");
  EXPECT_EQ(bad.code, 1);
  auto lines = linesOf(bad.err);
  ASSERT_EQ(lines.size(), 1u) << bad.err;
  EXPECT_NE(lines[0].find("unknown component kind \"TestProbe\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("tests/data/scenes/half_bad.json: /objects/0/components/0/kind"), std::string::npos)
      << lines[0];
  Exit missing = run("--headless --quiet --scene tests/data/scenes/nothing_here.json --seconds 1");
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(linesOf(missing.err),
            std::vector<std::string>{"ostwick: no file at \"tests/data/scenes/nothing_here.json\""});
}

// Whatever stands at a file's name, the run neither hangs nor writes where it should not: one
// line names the file and the reason, with the exit code of its kind.
TEST(Binary, EveryFileOfTheRunIsRefusedWithOneLineAndItsReason) {
  const fs::path dir = scratch() / "files";
  // The scratch folder outlives a test, and mkfifo and create_symlink both fail on a name that is
  // taken, so a repeat within one process needs this folder emptied first.
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::ofstream(dir / "victim") << "untouched";
  fs::create_symlink(dir / "victim", dir / "link");
  auto at = [&](const char* name) { return (dir / name).string(); };
  const std::string run1 = kWarnings + " --seconds 0.1";
  // `line` is only the beginning of the expected message. The code gives the kind of refusal: 1
  // for a scene that cannot be loaded, 2 for options that are malformed or name one file twice, 4
  // for output that cannot be written. The same-file cases go beyond comparing text: a path with
  // `..` in it and a symbolic link both count as the file they lead to.
  const struct Case {
    std::string args;
    int code;
    std::string line;
  } cases[] = {
      {"--headless --scene " + at("fifo"), 1, "ostwick: \"" + at("fifo") + "\" is not a regular file"},
      {"--headless --scene /dev/zero", 1, "ostwick: \"/dev/zero\" is not a regular file"},
      {"--headless --scene " + at("folder"), 1, "ostwick: \"" + at("folder") + "\" is not a regular file"},
      {"--headless --scene nosuch", 1, "ostwick: no file at \""},
      {run1 + " --trace " + at("fifo"), 4,
       "ostwick: cannot write the trace " + at("fifo") + ": a pipe with no reader"},
      {run1 + " --screenshot " + at("fifo"), 4,
       "ostwick: cannot write the screenshot " + at("fifo") + ": a pipe with no reader"},
      {run1 + " --trace " + at("link"), 4,
       "ostwick: cannot write the trace " + at("link") + ": a symbolic link, not written through"},
      {run1 + " --trace " + at("x") + " --screenshot " + at("x"), 2,
       "ostwick: --trace and --screenshot name the same file \"" + at("x") + "\""},
      {run1 + " --trace tests/data/../data/scenes/warnings.json", 2,
       "ostwick: --scene and --trace name the same file \"tests/data/scenes/warnings.json\""},
      {run1 + " --trace " + at("victim") + " --screenshot " + at("link"), 2,
       "ostwick: --trace and --screenshot name the same file \"" + at("victim") + "\""},
      {run1 + " --trace ''", 2, "ostwick: option --trace needs a file name, not an empty one"},
      {run1 + " --screenshot ''", 2, "ostwick: option --screenshot needs a file name, not an empty one"},
      {"--headless --scene ''", 2, "ostwick: option --scene needs a file name, not an empty one"},
      {run1 + " --camera 1e39,0,0,0,0", 2,
       "ostwick: option --camera takes five numbers x,y,z,yaw,pitch, not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Exit r = run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    const auto lines = linesOf(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    // Takes as many characters as the expected beginning has: for `nosuch` the check ends at the
    // opening quote, and the path after it is free.
    EXPECT_EQ(lines[0].substr(0, c.line.size()), c.line);
    // Checked after each case, so a write through `link`, or a pipe replaced by a plain file, is
    // pinned to the arguments that caused it.
    EXPECT_EQ(slurp(dir / "victim"), "untouched");
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  }
}

// A trace into a pipe streams to whatever reads it, as long as it reads.
TEST(Binary, ATraceIntoAPipeWithAReaderStreams) {
  const fs::path fifo = scratch() / "trace.fifo";
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reading end must be open before the program starts, because a pipe with no reader is
  // refused with code 4. O_NONBLOCK lets this open return at once although no writer exists yet; a
  // blocking one would wait for a writer that is started only further down.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // Set by the main thread and read by the draining one, hence atomic. `got` needs no lock,
  // because the main thread reads it only after join().
  std::atomic<bool> ended{false};
  std::string got;
  std::thread drain([&] {
    char buf[4096];
    for (;;) {
      // On this non-blocking pipe 0 means that no writer has it open, as before the program
      // starts, and -1 can mean that a writer has nothing waiting. Neither counts as the end by
      // itself, so the loop goes on until `ended` is set too.
      const ssize_t n = ::read(reader, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<std::size_t>(n));
      if (n <= 0 && ended) break;
      if (n <= 0) std::this_thread::yield();
    }
  });
  Exit r = run(kWarnings + " --seconds 0.5 --trace " + fifo.string());
  ended = true;
  drain.join();
  ::close(reader);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(got, run(kWarnings + " --seconds 0.5 --trace -").out);
}

// Text from outside (a scene's resource path, a scene name) cannot forge a line of its own or
// colour the terminal: it is written with its control characters escaped.
TEST(Binary, TextFromOutsideCannotForgeALine) {
  const fs::path scene = scratch() / "forged.json";
  std::ofstream(scene)
      << R"({"name": "Forged", "objects": [{"name": "Speaker", "components": [)"
      << R"({"kind": "AudioSource", "fields": {"clip": "Audio/x\nerror: forged\u001b[31m"}}]}]})";
  // In the second case the C++ literal already holds the real control characters, and the single
  // quotes carry them through the shell into the scene name.
  for (const std::string& args : {"--headless --seconds 0.1 --scene " + scene.string(),
                                  std::string("--headless --scene 'a\nerror: forged\x1b[31m'")}) {
    SCOPED_TRACE(args);
    Exit r = run(args);
    // No line may begin with the forged text and no raw escape character may get through, yet the
    // text must still appear with the character spelt out. That last check keeps a run that
    // dropped the message from passing.
    for (const std::string& line : linesOf(r.err)) EXPECT_FALSE(line.starts_with("error: forged")) << line;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("error: forged\\u001b[31m"), std::string::npos) << r.err;
  }
}

// The window (on SDL's offscreen driver) writes its whole debug log, the answers included, to
// the preference folder and shows only warnings and errors on stderr, unless asked for all.
// The window's log keeps the answers to itself: without --verbose neither stderr nor
// last-run.log says what a station holds; with it both have every line. --log names a file
// for the whole log in place of last-run.log.
TEST(Binary, TheWindowKeepsTheWholeLogInTheFolderAndTellsOnlyProblems) {
  if (!OSTWICK_WINDOW_BUILD) GTEST_SKIP() << "this build has no window";
  // std::system hands this process's environment to the program, so the variables set below reach
  // it. They are cleared at the end so that later tests start without them.
  const fs::path prefs = scratch() / "prefs";
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  ::setenv("OSTWICK_PREFS", prefs.c_str(), 1);
  const fs::path named = scratch() / "named.log";
  // `infoOnStderr` says whether the information lines show on stderr, `wholeLog` whether the log
  // file holds the answers. The two differ only for `--log `, whose trailing space is where the
  // file name is appended.
  struct Case {
    const char* options;
    bool infoOnStderr;
    bool wholeLog;
  } cases[] = {
      {"", false, false}, {"--verbose", true, true}, {"--quiet", false, false}, {"--log ", false, true}};
  for (const Case& c : cases) {
    // A fresh folder brings back the warning about missing settings, which the checks below look
    // for, and leaves no last-run.log from the round before.
    fs::remove_all(prefs);
    fs::remove(named);
    const bool toNamed = std::string(c.options) == "--log ";
    Exit r = run(std::string("--seconds 0.5 --width 64 --height 64 ") + c.options +
                 (toNamed ? named.string() : ""));
    EXPECT_EQ(r.code, 0) << c.options << ": " << r.err;
    EXPECT_EQ(r.err.find("SCENARIO ABNORMAL:") != std::string::npos, c.infoOnStderr)
        << c.options << ": " << r.err;
    EXPECT_EQ(r.err.find("result:") != std::string::npos, c.infoOnStderr) << c.options << ": " << r.err;
    EXPECT_EQ(r.err.find("No settings at") != std::string::npos, !std::string(c.options).ends_with("quiet"))
        << c.options << ": " << r.err;
    EXPECT_EQ(fs::exists(prefs / "last-run.log"), !toNamed) << c.options;
    const std::string file = slurp(toNamed ? named : prefs / "last-run.log");
    EXPECT_EQ(file.find("##0000SCENARIO ABNORMAL:False") != std::string::npos, c.wholeLog) << c.options;
    EXPECT_EQ(file.find("result:") != std::string::npos, c.wholeLog) << c.options;
    EXPECT_EQ(file.find("normal station") != std::string::npos, c.wholeLog) << c.options;
    EXPECT_NE(file.find("warning: No settings at"), std::string::npos) << c.options;
  }
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("ALSOFT_DRIVERS");
  ::unsetenv("OSTWICK_PREFS");
}

// What someone put in the player's folder cannot hang the start, fill the memory or be written
// through; a folder name with a newline forges no line.
TEST(Binary, ThePlayersFolderIsReadAndWrittenSafely) {
  if (!OSTWICK_WINDOW_BUILD) GTEST_SKIP() << "this build has no window";
  // The folder's name holds a real newline, so a message that printed the path unchanged would
  // start a line with `error: forged`.
  const fs::path base = scratch() / "planted", prefs = base / "prefs\nerror: forged";
  fs::remove_all(base);
  fs::create_directories(prefs);
  std::ofstream(base / "victim") << "untouched";
  // A log opened in place would overwrite `victim` through this link. The next two names are ones
  // the program reads: /dev/zero has no end, and a plain open of a pipe for reading would block
  // without a writer.
  fs::create_symlink(base / "victim", prefs / "last-run.log");
  fs::create_symlink("/dev/zero", prefs / "best-run.json");
  ASSERT_EQ(::mkfifo((prefs / "settings.json").c_str(), 0600), 0);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  ::setenv("OSTWICK_PREFS", prefs.c_str(), 1);
  Exit r = run("--seconds 0.3 --width 64 --height 64");
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("ALSOFT_DRIVERS");
  ::unsetenv("OSTWICK_PREFS");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(slurp(base / "victim"), "untouched");
  // symlink_status looks at the name itself without following it, so a link left in place would
  // fail here. With `victim` untouched, this shows that a new file took the link's place.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(prefs / "last-run.log")));
  // The path as messages must print it: a backslash and an `n` where the real name has a newline.
  const std::string shown = (base / "prefs\\nerror: forged").string();
  for (const std::string& line : linesOf(r.err)) EXPECT_FALSE(line.starts_with("error: forged")) << line;
  EXPECT_NE(
      r.err.find("warning: The settings at " + shown + "/settings.json cannot be read (not a regular file)"),
      std::string::npos)
      << r.err;
  EXPECT_NE(
      r.err.find("warning: The best run at " + shown + "/best-run.json cannot be read (not a regular file)"),
      std::string::npos)
      << r.err;
  EXPECT_NE(slurp(prefs / "last-run.log").find("warning: The best run at"), std::string::npos);
}

}  // namespace
