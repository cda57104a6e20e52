/*
 * Builds the game's generated assets in memory and writes them below an output directory, touching
 * only files whose bytes differ. The command line picks one of two paths: app icons alone, or the
 * full set of textures, sounds and meshes plus an optional baked light volume. Table entries
 * become assets on a pool of threads, and the calling thread then writes them one at a time.
 * Failures travel as exceptions up to the command line, which turns them into a message and an
 * exit code.
 */
#include "Output.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "AppIcons.h"
#include "LightBake.h"
#include "MeshTable.h"
#include "PngEncode.h"
#include "SoundTable.h"
#include "TextureTable.h"
#include "Wav.h"
#include "platform/render/MeshFile.h"

namespace assetgen {
namespace fs = std::filesystem;

namespace {

Asset makeTexture(const TextureEntry& entry, const Fonts& fonts) {
  const Canvas c = entry.draw(DrawContext{fonts, entry.width, entry.height});
  // The table's size is binding: a routine that returns a canvas of other dimensions stops the run
  // instead of producing a mismatched image.
  if (c.width() != entry.width || c.height() != entry.height) {
    throw std::runtime_error("texture " + std::string(entry.name) + " drawn at the wrong size");
  }
  return {"Image/" + std::string(entry.name) + ".png", encodePng(c, entry.channels)};
}

Asset makeSound(const SoundEntry& entry) {
  return {"Audio/" + std::string(entry.name) + ".wav", encodeWav(renderSound(entry), synth::kRate)};
}

Asset makeMesh(const MeshEntry& entry) {
  return {"Mesh/" + std::string(entry.name) + ".mesh", ow::render::encodeMesh(entry.build())};
}

Asset makeLightVolume(const fs::path& description) {
  std::ifstream in(description, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + description.string());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {"Image/light_volume.png", encodePng(bakeLightVolume(parseLightScene(text)), 4)};
}

std::string describe(const fs::path& p, const std::string& what) {
  return "cannot write " + p.string() + ": " + what;
}

}  // namespace

// Job numbers run through the three tables laid end to end. With 3 textures and 2 sounds, job 4 is
// sounds[1] and job 5 is meshes[0].
std::vector<Asset> generateAll(const Fonts& fonts) {
  // Each asset depends only on its own routine, so a few workers make them side by side
  // and each result lands in its table slot; the bytes do not depend on the scheduling.
  const std::vector<TextureEntry>& textures = textureTable();
  const std::vector<SoundEntry>& sounds = soundTable();
  const std::vector<MeshEntry>& meshes = meshTable();
  const std::size_t total = textures.size() + sounds.size() + meshes.size();
  std::vector<Asset> out(total);
  std::vector<std::exception_ptr> errors(total);
  std::atomic<std::size_t> nextJob{0};
  auto worker = [&] {
    // The atomic increment hands each index to one worker, so the slots of out and errors need no
    // lock. Neither vector may be resized while the workers run.
    for (std::size_t i = nextJob++; i < total; i = nextJob++) {
      try {
        if (i < textures.size()) {
          out[i] = makeTexture(textures[i], fonts);
        } else if (i < textures.size() + sounds.size()) {
          out[i] = makeSound(sounds[i - textures.size()]);
        } else {
          out[i] = makeMesh(meshes[i - textures.size() - sounds.size()]);
        }
      } catch (...) {
        // An exception leaving a thread's function would end the process, so it is kept here and
        // the worker goes on to the next job.
        errors[i] = std::current_exception();
      }
    }
  };
  const unsigned hw = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown; that gives 2 workers, while 16
  // cores give 8.
  const unsigned count = std::max(1U, std::min(hw == 0 ? 2U : hw, 8U));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < count; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  // Only after every join are the errors read. The first in table order is thrown, whichever job
  // failed first in time.
  for (const std::exception_ptr& e : errors) {
    if (e) std::rethrow_exception(e);
  }
  return out;
}

bool writeIfChanged(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  // Comparing sizes first spares reading a file that must differ. A missing file or a failed query
  // falls through to the write.
  if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == bytes.size() && !ec) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
    if (in.good() || in.eof()) {
      if (old == bytes) return false;
    }
  }
  fs::create_directories(file.parent_path(), ec);
  if (ec) throw std::runtime_error(describe(file.parent_path(), ec.message()));
  // Write beside the target and rename, so a reader never sees half a file.
  const fs::path tmp = file.string() + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    if (!o) throw std::runtime_error(describe(tmp, std::strerror(errno)));
    o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the stream's state before the
    // rename can replace the target.
    o.close();
    if (!o) {
      fs::remove(tmp, ec);
      throw std::runtime_error(describe(tmp, "write failed"));
    }
  }
  fs::rename(tmp, file, ec);
  if (ec) {
    // A second error code keeps the rename's own error in ec for the message below.
    std::error_code ignored;
    fs::remove(tmp, ignored);
    throw std::runtime_error(describe(file, ec.message()));
  }
  return true;
}

int runCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
  // True for an empty argument or one starting with '-', neither of which is accepted as a path.
  auto plain = [&](int i) { return std::string(argv[i]).empty() || argv[i][0] == '-'; };
  // Tested before the general check, which would refuse "--icons" for its leading dash.
  if (argc == 3 && std::string(argv[1]) == "--icons" && !plain(2)) {
    try {
      for (const Asset& a : appIcons())
        if (writeIfChanged(fs::path(argv[2]) / a.relPath, a.bytes))
          out << "wrote " << (fs::path(argv[2]) / a.relPath).string() << '\n';
    } catch (const std::exception& e) {
      err << "ostwick_assetgen: " << e.what() << '\n';
      return 1;
    }
    return 0;
  }
  if (argc < 2 || argc > 3 || plain(1) || (argc == 3 && plain(2))) {
    err << "usage: ostwick_assetgen OUTDIR [LIGHTS]\n"
           "       ostwick_assetgen --icons OUTDIR\n"
           "  writes OUTDIR/Image/<name>.png, OUTDIR/Audio/<name>.wav and OUTDIR/Mesh/<name>.mesh;\n"
           "  with LIGHTS (the station's light description) also the baked light,\n"
           "  OUTDIR/Image/light_volume.png; files already holding the right bytes are left alone;\n"
           "  with --icons the web page's app icons, OUTDIR/icon-192.png, icon-512.png and\n"
           "  icon-maskable-512.png\n";
    return 2;
  }
  try {
    const fs::path root(argv[1]);
    const Fonts fonts = Fonts::load(defaultFontDir(), defaultKoreanFontDir());
    // Everything is generated before the first write, so a failure while generating leaves the
    // output directory as it was.
    std::vector<Asset> assets = generateAll(fonts);
    if (argc == 3) assets.push_back(makeLightVolume(argv[2]));
    for (const Asset& a : assets) {
      if (writeIfChanged(root / a.relPath, a.bytes)) out << "wrote " << (root / a.relPath).string() << '\n';
    }
  } catch (const std::exception& e) {
    err << "ostwick_assetgen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace assetgen
