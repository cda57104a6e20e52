#include "platform/scene/Files.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ow {

std::string systemReason(int error) { return std::strerror(error); }

std::string largerThan(std::uint64_t limit) { return "larger than " + std::to_string(limit) + " bytes"; }

namespace {
// Closes a descriptor when it goes out of scope, unless it was handed on.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

// Opened without waiting (a FIFO's open waits for its other end); reads and writes block again.
bool blockAgain(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
}
}  // namespace

int openRegularFile(const std::filesystem::path& file, std::uintmax_t& size, ReadOutcome& outcome,
                    std::string& cause) {
  // What is opened is checked before a byte is read, so the check and the read see the same file.
  Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) {
    cause = systemReason(errno);
    outcome = errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    return -1;
  }
  struct stat st {};
  if (::fstat(in.fd, &st) != 0 || !blockAgain(in.fd)) {
    cause = systemReason(errno);
    outcome = ReadOutcome::Failed;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    cause = "not a regular file";
    outcome = ReadOutcome::NotAFile;
    return -1;
  }
  size = static_cast<std::uintmax_t>(st.st_size);
  outcome = ReadOutcome::Read;
  return in.release();
}

ReadOutcome readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                            std::string& cause) {
  bytes.clear();
  std::uintmax_t size = 0;
  ReadOutcome outcome = ReadOutcome::Failed;
  Fd in{openRegularFile(file, size, outcome, cause)};
  if (in.fd < 0) return outcome;
  auto tooLarge = [&] {
    bytes.clear();
    cause = largerThan(maxBytes);
    return ReadOutcome::TooLarge;
  };
  if (size > maxBytes) return tooLarge();
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  // The file may have changed size since: read to its end, but never past the limit.
  for (;;) {
    if (got == bytes.size()) {
      if (bytes.size() > maxBytes) return tooLarge();
      bytes.resize(std::min(bytes.size() + 65536, maxBytes + 1));
    }
    ssize_t n = ::read(in.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      cause = systemReason(errno);
      bytes.clear();
      return ReadOutcome::Failed;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  if (bytes.size() > maxBytes) return tooLarge();
  return ReadOutcome::Read;
}

namespace {

// Where an output's bytes go: a new file to be renamed over the name, or a pipe found there.
struct Target {
  Fd out{-1};
  std::filesystem::path temp;  // empty for a pipe
};

// Opens the pipe or the character device named (/dev/null) to write into it as it is; at once
// "a pipe with no reader" when nobody holds a pipe's other end.
bool openInPlace(const std::filesystem::path& file, Target& t, std::string& cause) {
  t.out.fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (t.out.fd < 0) {
    cause = errno == ENXIO ? "a pipe with no reader" : systemReason(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(t.out.fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) ||
      !blockAgain(t.out.fd)) {
    cause = "not a regular file, a pipe or a character device";
    return false;
  }
  return true;
}

// Makes the new file that replaces `file`, beside it: exclusively and never through a link.
bool createReplacement(const std::filesystem::path& file, Target& t, std::string& cause) {
  t.temp = file.string() + ".tmp";
  for (int attempt = 0;; ++attempt) {
    t.out.fd = ::open(t.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (t.out.fd >= 0) return true;
    // Something stands at the temporary's name: what a cut-off write left, or a link or a FIFO
    // put there. It goes (removing a link leaves what it leads to), and the name is tried again.
    if (errno != EEXIST) {
      cause = systemReason(errno);  // the folder's fault: no such folder, no leave to write there
    } else {
      if (attempt == 0 && ::unlink(t.temp.c_str()) == 0) continue;
      cause = systemReason(errno) + " (at " + t.temp.string() + ")";
    }
    t.temp.clear();
    return false;
  }
}

bool openTarget(const std::filesystem::path& file, OutputKind kind, Target& t, std::string& cause) {
  if (file.empty()) {
    cause = "no file name";
    return false;
  }
  struct stat st {};
  const bool exists = ::lstat(file.c_str(), &st) == 0;
  if (kind == OutputKind::Named && exists) {
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) return openInPlace(file, t, cause);
    if (S_ISLNK(st.st_mode)) {
      cause = "a symbolic link, not written through";
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      cause = "not a regular file, a pipe or a character device";
      return false;
    }
  }
  if (kind == OutputKind::Kept && file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      cause = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
      return false;
    }
  }
  return createReplacement(file, t, cause);
}

// The first failure's error number, or 0 when every byte went.
int writeAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

bool writeFileWhole(const std::filesystem::path& file, std::string_view bytes, OutputKind kind, bool sync,
                    std::string& cause) {
  Target t;
  if (!openTarget(file, kind, t, cause)) return false;
  const bool pipe = t.temp.empty();
  int failed = writeAll(t.out.fd, bytes);
  if (!failed && sync && !pipe && ::fsync(t.out.fd) != 0) failed = errno;
  if (::close(t.out.release()) != 0 && !failed) failed = errno;
  if (!failed && !pipe && ::rename(t.temp.c_str(), file.c_str()) != 0) failed = errno;
  if (!failed) return true;
  cause = systemReason(failed);
  // Half a picture or half a settings file is worse than the old one.
  if (!pipe) ::unlink(t.temp.c_str());
  return false;
}

std::FILE* openOutputStream(const std::filesystem::path& file, OutputKind kind, std::string& cause) {
  Target t;
  if (!openTarget(file, kind, t, cause)) return nullptr;
  if (!t.temp.empty() && ::rename(t.temp.c_str(), file.c_str()) != 0) {
    cause = systemReason(errno);
    ::unlink(t.temp.c_str());
    return nullptr;
  }
  std::FILE* f = ::fdopen(t.out.fd, "wb");
  if (!f) {
    cause = systemReason(errno);
    return nullptr;
  }
  t.out.release();
  return f;
}

}  // namespace ow
