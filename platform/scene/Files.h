#pragma once
// Every file the game reads from outside or writes goes through here.
//
// Reading takes only a regular file and never more than a limit of its own (checked before
// reading): the file is opened without waiting (a FIFO cannot hang the game), and what was
// opened is what is checked and read, so a name swapped in between changes nothing.
//
// Writing never goes through a link, into a FIFO or a device that was placed at the file's name:
// a new file is made beside it (exclusively, never following a link) and renamed over the name.
// Only a file the player named (the trace, the picture, the frame log) may be a pipe that a
// reader holds open or a character device (/dev/null); a pipe with no reader is refused at once
// rather than waited on. Every write, the flush and the close are checked, and a failure keeps
// the system's reason.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace ow {

enum class ReadOutcome {
  Read,      // `bytes` holds the whole file
  Missing,   // nothing at the path
  NotAFile,  // a folder, a FIFO, a device: not read at all
  TooLarge,  // over the limit: not read at all
  Failed,    // opening or reading failed
};

// Opens the regular file at `file` (links followed) for reading, never waiting on a FIFO, and
// gives its descriptor (blocking again) and size. Otherwise -1, with the outcome and `cause`
// ("not a regular file" or the system's reason).
int openRegularFile(const std::filesystem::path& file, std::uintmax_t& size, ReadOutcome& outcome,
                    std::string& cause);

// Reads the regular file at `file` (links followed) into `bytes`. Otherwise `cause` says why
// in words ("not a regular file", "larger than N bytes", or the system's reason).
ReadOutcome readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                            std::string& cause);
// "larger than N bytes"
std::string largerThan(std::uint64_t limit);

// Who chose an output's name, which decides what may stand there already.
enum class OutputKind {
  // A file the game keeps in the player's folder (settings, best run, the log): whatever stands
  // at its name (a link, a FIFO, a device) is replaced by the new file; its folder is made.
  Kept,
  // A file named on the command line or in the environment (the trace, the picture, the frame
  // log): a regular file is replaced, a pipe with a reader or a character device is written
  // into, and a link, a folder or anything else is refused.
  Named,
};

// Writes `bytes` as the whole of `file`: into a new file beside it, renamed over the name only
// once every byte (and, with `sync`, the disk) took it, so a failure leaves the old file as it
// was. False with `cause` the failing call's reason.
bool writeFileWhole(const std::filesystem::path& file, std::string_view bytes, OutputKind kind, bool sync,
                    std::string& cause);

// Opens `file` to be written as it goes (a log, a trace): the name holds the new, empty file
// from the start, so it keeps everything up to a crash. A stream the caller owns; nothing with
// `cause` the reason.
std::FILE* openOutputStream(const std::filesystem::path& file, OutputKind kind, std::string& cause);

// The system's reason for an error number, in words.
std::string systemReason(int error);

}  // namespace ow
