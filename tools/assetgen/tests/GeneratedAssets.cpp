/*
 * Runs the generator as a child process through the shell and reads its files and console output
 * back for the tests. Folders all come from scratchDir, which nests them under one per-process
 * root that is deleted at exit. The two shared runs are made on first request and then reused, so
 * tests must treat their folders as read-only. The picture and WAV readers decode the files
 * independently of the generator's own encoders.
 */
#include "GeneratedAssets.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace assetgen::test {
namespace fs = std::filesystem;

namespace {

// Removes the scratch folders when the test process ends.
struct ScratchRoot {
  fs::path root;
  ScratchRoot() {
    // The process id keeps test processes running at the same time apart. Clearing the folder
    // first drops what an earlier process with the same id may have left.
    root = fs::temp_directory_path() / ("ostwick_assetgen_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~ScratchRoot() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the process.
    fs::remove_all(root, ec);
  }
};

ScratchRoot& scratchRoot() {
  static ScratchRoot r;
  return r;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path cleanRun(const std::string& tag) {
  const fs::path dir = scratchDir(tag);
  const RunResult r = runGenerator(quote(dir.string()));
  if (r.exitCode != 0) {
    // ADD_FAILURE records the failure but does not stop, so the folder is returned even when it is
    // incomplete. As the callers keep the result in a static, the failure is reported once, in the
    // test that asked first.
    ADD_FAILURE() << "generator failed with " << r.exitCode << ": " << r.err;
  }
  return dir;
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is widened before the shift because a plain int cannot hold values from 0x80 <<
  // 24 up. Callers must make sure that four bytes exist at the offset.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::string quote(const std::string& s) {
  std::string q = "'";
  // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
  // quote added and the string reopened: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

fs::path scratchDir(const std::string& tag) {
  static int counter = 0;
  // The counter is shared by all tags, so asking twice for the same tag still gives two different
  // folders.
  const fs::path p = scratchRoot().root / (tag + "_" + std::to_string(counter++));
  fs::create_directories(p);
  return p;
}

RunResult runGenerator(const std::string& args, const std::string& env) {
  const fs::path dir = scratchDir("run");
  const fs::path out = dir / "stdout.txt";
  const fs::path err = dir / "stderr.txt";
  // The arguments go in unquoted so that the shell splits them; callers quote each one. Input
  // comes from /dev/null, so a read cannot hang the test.
  const std::string cmd = (env.empty() ? "" : "env " + env + " ") + quote(OSTWICK_ASSETGEN_EXE) + " " + args +
                          " >" + quote(out.string()) + " 2>" + quote(err.string()) + " </dev/null";
  const int status = std::system(cmd.c_str());
  RunResult r;
  // The exit status is only meaningful after a normal exit; otherwise the code is -1.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

const fs::path& firstRun() {
  static const fs::path p = cleanRun("first");
  return p;
}

const fs::path& secondRun() {
  static const fs::path p = cleanRun("second");
  return p;
}

std::vector<std::uint8_t> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Picture loadPicture(const fs::path& p) {
  const std::vector<std::uint8_t> bytes = readFile(p);
  Picture pic;
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) {
    ADD_FAILURE() << p << " is not a readable image";
    return pic;
  }
  // Asking for 3 channels fixes the layout of the result, while n still receives the channel count
  // of the file itself, so a texture with alpha reports 4.
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 3);
  if (!data) {
    ADD_FAILURE() << p << " does not decode: " << stbi_failure_reason();
    return pic;
  }
  pic.width = w;
  pic.height = h;
  pic.channels = n;
  pic.rgb.assign(data, data + static_cast<std::size_t>(w) * h * 3);
  stbi_image_free(data);
  return pic;
}

bool parseWav(const std::vector<std::uint8_t>& b, Wav& out, std::string& error) {
  auto tagAt = [&](std::size_t at, const char* t) {
    return at + 4 <= b.size() && std::equal(t, t + 4, b.begin() + at);
  };
  auto fail = [&](const char* why) {
    error = why;
    return false;
  };
  if (b.size() < 12 || !tagAt(0, "RIFF") || !tagAt(8, "WAVE")) return fail("no RIFF/WAVE header");
  // The RIFF size does not count its own 8-byte header.
  if (le32(b, 4) + 8 != b.size()) return fail("RIFF size does not match the file");
  bool haveFmt = false, haveData = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = le32(b, at + 4);
    const std::size_t body = at + 8;
    if (body + size > b.size()) return fail("chunk runs past the end");
    if (tagAt(at, "fmt ")) {
      // The fields read below reach up to byte 15 of the chunk body.
      if (size < 16) return fail("short fmt chunk");
      out.format = le16(b, body);
      out.channels = le16(b, body + 2);
      out.sampleRate = static_cast<int>(le32(b, body + 4));
      const std::uint32_t byteRate = le32(b, body + 8);
      const std::uint16_t blockAlign = le16(b, body + 12);
      out.bitsPerSample = le16(b, body + 14);
      if (blockAlign != out.channels * out.bitsPerSample / 8) return fail("bad block align");
      if (byteRate != static_cast<std::uint32_t>(out.sampleRate) * blockAlign) return fail("bad byte rate");
      haveFmt = true;
    } else if (tagAt(at, "data")) {
      if (!haveFmt) return fail("data before fmt");
      if (size % 2) return fail("odd data size");
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i) {
        out.samples[i] = static_cast<std::int16_t>(le16(b, body + 2 * i));
      }
      haveData = true;
    }
    // Chunks start at even offsets, so an odd size is followed by a pad byte: a 5-byte body moves
    // on by 6. Unknown chunks are skipped the same way.
    at = body + size + (size & 1);
  }
  if (!haveFmt || !haveData) return fail("missing fmt or data chunk");
  return true;
}

}  // namespace assetgen::test
