#include "platform/scene/Files.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ow {

std::string systemReason(int error) { return std::strerror(error); }

namespace {
// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

int openRegularFile(const std::filesystem::path& file, std::uintmax_t& size, ReadOutcome& outcome,
                    std::string& cause) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer; what is opened is checked before
  // a byte is read, so the check and the read see the same file.
  Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) {
    cause = systemReason(errno);
    outcome = errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    return -1;
  }
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) {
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
  const int fd = in.fd;
  in.fd = -1;
  return fd;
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
    cause = "larger than " + std::to_string(maxBytes) + " bytes";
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

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, bool sync,
                    std::string& cause) {
  Fd out{::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  if (out.fd < 0) {
    cause = systemReason(errno);
    return false;
  }
  int failed = 0;
  for (std::size_t done = 0; done < bytes.size() && !failed;) {
    ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = errno;
    if (n == 0) failed = EIO;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (!failed && sync && ::fsync(out.fd) != 0) failed = errno;
  struct stat st {};
  const bool regular = ::fstat(out.fd, &st) == 0 && S_ISREG(st.st_mode);
  const int fd = out.fd;
  out.fd = -1;
  if (::close(fd) != 0 && !failed) failed = errno;
  if (!failed) return true;
  cause = systemReason(failed);
  // Half a picture or half a settings file is worse than none; a device stays as it is.
  if (regular) ::unlink(file.c_str());
  return false;
}

}  // namespace ow
