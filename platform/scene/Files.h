#pragma once
// Reading and writing whole files, with every failure reported. Reading takes only a regular
// file and never more than a limit (checked before reading), so a FIFO, a device or a huge
// file cannot hang or swamp the game. Writing checks every write, the flush and the close.
#include <cstddef>
#include <cstdint>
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
// gives its descriptor and size. Otherwise -1, with the outcome and `cause` saying why.
int openRegularFile(const std::filesystem::path& file, std::uintmax_t& size, ReadOutcome& outcome,
                    std::string& cause);

// Reads the regular file at `file` (links followed) into `bytes`. Otherwise `cause` says why
// in words ("not a regular file", "larger than N bytes", or the system's reason).
ReadOutcome readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                            std::string& cause);

// Writes `bytes` as the whole of `file`, then, with `sync`, to the disk. On failure `cause` is
// the failing call's reason, and a regular file left half written is removed.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, bool sync, std::string& cause);

// The system's reason for an error number, in words.
std::string systemReason(int error);

}  // namespace ow
