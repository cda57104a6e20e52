#pragma once
// For the tests of the asset readers: a folder of files every reader must serve alike, a reader
// of files held in memory (no file on disk, so whatever loads through it went through the seam),
// and a guard that puts a reader in place for one test.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/AssetReader.h"

namespace ow::test {

class MemoryAssetReader : public AssetReader {
 public:
  std::map<std::string, std::vector<std::uint8_t>> files;
  mutable std::vector<std::string> opened;

  std::unique_ptr<AssetStream> open(const std::string& path, std::string& error) const override {
    opened.push_back(path);
    auto it = files.find(path);
    if (it == files.end()) {
      error = "no file at \"" + path + "\"";
      return nullptr;
    }
    return std::make_unique<Stream>(it->second);
  }

 private:
  struct Stream : AssetStream {
    explicit Stream(const std::vector<std::uint8_t>& b) : bytes(b) {}
    std::uint64_t size() const override { return bytes.size(); }
    std::size_t read(void* to, std::size_t count) override {
      std::size_t n = std::min(count, bytes.size() - at);
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, static_cast<std::uint8_t*>(to));
      at += n;
      return n;
    }
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
  };
};

// A 300-byte file, an empty one, a folder, a FIFO (whose open would wait for a writer) and a
// link to /dev/zero (which never ends), in a folder of their own.
struct AssetFolder {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("ostwick_assets_" + std::to_string(::getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::vector<std::uint8_t> bytes;
  AssetFolder() {
    std::filesystem::create_directories(dir / "Folder.png");
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
    std::ofstream(dir / "file.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir / "empty.bin", std::ios::binary);
    ::mkfifo((dir / "fifo.json").c_str(), 0600);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  }
  ~AssetFolder() { std::filesystem::remove_all(dir); }
  std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

// What every reader answers for the folder's files: sizes, whole reads, starts, refusals.
inline void expectServesLikeFiles(const AssetReader& reader) {
  AssetFolder folder;
  struct Case {
    std::string name;
    std::optional<std::uint64_t> size;  // nothing: no file to read there
    std::string error;                  // then why, after the quoted path
  };
  const std::string notAFile = " is not a regular file";
  for (const Case& c :
       {Case{"file.bin", 300, ""}, Case{"empty.bin", 0, ""}, Case{"missing.bin", std::nullopt, "no file at"},
        Case{"Folder.png", std::nullopt, notAFile}, Case{"fifo.json", std::nullopt, notAFile},
        Case{"zero.json", std::nullopt, notAFile}}) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / c.name;
    EXPECT_EQ(reader.size(path), c.size);
    std::vector<std::uint8_t> bytes{1, 2, 3};
    std::string error;
    EXPECT_EQ(reader.read(path, bytes, error), c.size.has_value());
    if (c.size) {
      EXPECT_EQ(bytes.size(), *c.size);
    } else {
      EXPECT_TRUE(bytes.empty());
      EXPECT_EQ(error, c.error == notAFile ? "\"" + path + "\"" + notAFile : "no file at \"" + path + "\"");
    }
  }
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(reader.read(folder / "file.bin", bytes, error)) << error;
  EXPECT_EQ(bytes, folder.bytes);
  ASSERT_TRUE(reader.readStart(folder / "file.bin", 24, bytes, error)) << error;
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(folder.bytes.begin(), folder.bytes.begin() + 24));
  ASSERT_TRUE(reader.readStart(folder / "file.bin", 1000, bytes, error)) << error;
  EXPECT_EQ(bytes, folder.bytes) << "a start longer than the file is the whole file";
  EXPECT_FALSE(reader.read(folder / "file.bin", bytes, error, 299)) << "a file over the limit is refused";
  EXPECT_NE(error.find("larger than 299 bytes"), std::string::npos) << error;
  EXPECT_TRUE(bytes.empty());
}

}  // namespace ow::test
