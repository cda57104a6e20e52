// The one way files are written: never through a link or into a FIFO someone put at the name,
// never waiting on a pipe nobody reads, and every failure with its reason.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/scene/Files.h"

namespace ow {
namespace {

namespace fs = std::filesystem;

// Reading follows links, so callers check separately what kind of file stands at the name. A file
// that can't be opened reads as empty.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The process id keeps test processes running side by side apart. Within one process the path is
// the same each time, so only one Folder may exist at once. Clearing it first removes what a run
// that was cut off left behind.
struct Folder {
  fs::path path = fs::temp_directory_path() / ("ostwick_files_" + std::to_string(::getpid()));
  Folder() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
};

// Both ways of writing, each given the same bytes.
using Writer = std::function<bool(const fs::path&, OutputKind, std::string&)>;
const std::string kBytes = "{\"fastestSeconds\": 247}\n";
// Both writers share one contract: true when the bytes are written, otherwise false with the
// reason in cause. This lets every test below put the same demands on each.
const std::pair<const char*, Writer> kWriters[] = {
    {"whole", [](const fs::path& f, OutputKind k,
                 std::string& cause) { return writeFileWhole(f, kBytes, k, true, cause); }},
    {"stream", [](const fs::path& f, OutputKind k, std::string& cause) {
       std::FILE* out = openOutputStream(f, k, cause);
       if (!out) return false;
       const bool written = std::fwrite(kBytes.data(), 1, kBytes.size(), out) == kBytes.size();
       // The stream is closed even after a short write, since fclose stands first in the
       // condition. Its result matters as much as that of fwrite: the bytes are buffered, so a
       // full device may only be noticed when closing flushes them.
       if (std::fclose(out) == 0 && written) return true;
       cause = systemReason(errno);
       return false;
     }}};

enum class Placed { Nothing, File, LinkToVictim, FifoWithNoReader, Folder };

// Each case puts something at the output's name, writes, and then checks three places: the victim
// a link could lead to, the temporary's name, and the output itself.
TEST(Files, WhatStandsAtAnOutputsNameIsReplacedOrRefusedButNeverWrittenThrough) {
  const struct Case {
    const char* name;
    Placed placed;
    OutputKind kind;
    const char* cause;  // null: written
  } cases[] = {
      {"a new file", Placed::Nothing, OutputKind::Kept, nullptr},
      {"the last file, replaced", Placed::File, OutputKind::Named, nullptr},
      {"a link in the player's folder is replaced", Placed::LinkToVictim, OutputKind::Kept, nullptr},
      {"a link named on the command line is refused", Placed::LinkToVictim, OutputKind::Named,
       "a symbolic link, not written through"},
      {"a FIFO in the player's folder is replaced", Placed::FifoWithNoReader, OutputKind::Kept, nullptr},
      {"a FIFO named with no reader is refused at once", Placed::FifoWithNoReader, OutputKind::Named,
       "a pipe with no reader"},
      {"a folder named", Placed::Folder, OutputKind::Named,
       "not a regular file, a pipe or a character device"},
      {"a folder in the player's folder", Placed::Folder, OutputKind::Kept, "Is a directory"},
  };
  for (const auto& [how, write] : kWriters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(how) + ": " + c.name);
      Folder dir;
      const fs::path file = dir.path / "best-run.json", victim = dir.path / "victim";
      // The unnamed stream closes at the end of the statement, so the text is on disk before any
      // link to it is made.
      std::ofstream(victim) << "untouched";
      switch (c.placed) {
        case Placed::Nothing:
          break;
        case Placed::File:
          std::ofstream(file) << "the last run's";
          break;
        case Placed::LinkToVictim:
          fs::create_symlink(victim, file);
          break;
        case Placed::FifoWithNoReader:
          // A plain open for writing would block here until a reader came, so a writer that waits
          // would hang the test.
          ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
          break;
        case Placed::Folder:
          // The folder inside makes this one non-empty, so it can't be removed as an empty folder
          // to make way for the file.
          fs::create_directories(file / "inside");
          break;
      }
      std::string cause;
      EXPECT_EQ(write(file, c.kind, cause), c.cause == nullptr);
      EXPECT_EQ(slurp(victim), "untouched");
      // Taking the status without following links means that even a dangling link left at the
      // temporary's name would count as existing.
      EXPECT_FALSE(fs::exists(fs::symlink_status(file.string() + ".tmp")));
      if (c.cause) {
        EXPECT_EQ(cause, c.cause);
      } else {
        // A link to a regular file would pass an ordinary check, so the status of the name itself
        // is asked for.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(slurp(file), kBytes);
      }
    }
  }
}

// The trace into a pipe streams while something reads it; /dev/null takes anything, and a full
// device says so.
TEST(Files, APipeWithAReaderOrACharacterDeviceIsWrittenIntoAsItIs) {
  for (const auto& [how, write] : kWriters) {
    SCOPED_TRACE(how);
    Folder dir;
    const fs::path fifo = dir.path / "trace.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader has to be open before the write, or the pipe would be refused for having none.
    // Opening it without O_NONBLOCK would wait for a writer, which this single thread could never
    // become.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string cause;
    EXPECT_TRUE(write(fifo, OutputKind::Named, cause)) << cause;
    // The buffer has room for one byte more than expected, so surplus output would make the count
    // wrong. The text is short enough to sit in the pipe until it is read here.
    std::string got(kBytes.size() + 1, '\0');
    EXPECT_EQ(::read(reader, got.data(), got.size()), static_cast<ssize_t>(kBytes.size()));
    got.resize(kBytes.size());
    EXPECT_EQ(got, kBytes);
    ::close(reader);
    // Still a FIFO: the bytes went into it, and no regular file was moved over its name.
    EXPECT_TRUE(fs::is_fifo(fifo));

    EXPECT_TRUE(write("/dev/null", OutputKind::Named, cause)) << cause;
    // This device can be opened but refuses every write for lack of space, so it tests the
    // reporting of a failure that comes after the opening.
    EXPECT_FALSE(write("/dev/full", OutputKind::Named, cause));
    EXPECT_EQ(cause, "No space left on device");
  }
}

// A cut-off write leaves its temporary; someone may put a link or a FIFO there too.
TEST(Files, WhatStandsAtTheTemporarysNameGoesFirst) {
  for (const auto& [how, write] : kWriters) {
    for (bool fifo : {false, true}) {
      SCOPED_TRACE(std::string(how) + (fifo ? ": a FIFO" : ": a link"));
      Folder dir;
      const fs::path file = dir.path / "last-run.log", victim = dir.path / "victim";
      std::ofstream(victim) << "untouched";
      const fs::path temp = file.string() + ".tmp";
      // Opening either one as the temporary would go wrong in its own way: the link would lead the
      // bytes into the victim, and the FIFO would block for want of a reader.
      if (fifo)
        ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);
      else
        fs::create_symlink(victim, temp);
      std::string cause;
      EXPECT_TRUE(write(file, OutputKind::Kept, cause)) << cause;
      EXPECT_EQ(slurp(file), kBytes);
      EXPECT_EQ(slurp(victim), "untouched");
      EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
    }
  }
}

TEST(Files, AnOutputWithNoFolderOrNoNameIsRefusedWithTheReason) {
  Folder dir;
  std::string cause;
  // The missing parent folder is not created on the way; the system's own reason comes back.
  EXPECT_FALSE(writeFileWhole(dir.path / "missing" / "x.png", kBytes, OutputKind::Named, false, cause));
  EXPECT_EQ(cause, "No such file or directory");
  EXPECT_FALSE(writeFileWhole("", kBytes, OutputKind::Named, false, cause));
  EXPECT_EQ(cause, "no file name");
}

}  // namespace
}  // namespace ow
