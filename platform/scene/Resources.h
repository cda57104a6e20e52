#pragma once
// The game's built-in resources, loaded by path from one folder: "Image/station3_01" is
// <root>/Image/station3_01.png, "Audio/arrival" is <root>/Audio/arrival.wav, "Mesh/zombie" is
// <root>/Mesh/zombie.mesh. A download packs its pictures and sounds smaller (JPEG, Ogg Vorbis):
// where the plain file is not there, the packed one of the same name serves. A path that would leave the
// folder is refused; a path that names nothing, or whose file (links resolved) lies outside the folder,
// yields a placeholder and one warning. The files are looked for and read through the program's asset reader
// (AssetReader.h), so they may as well sit inside an app's package.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/AssetReader.h"
#include "platform/scene/Assets.h"

namespace ow {

class DebugLog;

class Resources {
 public:
  explicit Resources(DebugLog& log) : log_(log) {}
  void setRoot(std::filesystem::path root) {
    root_ = std::move(root);
    realRoot_.clear();
  }
  const std::filesystem::path& root() const { return root_; }
  // Where what cannot be found or read is told.
  DebugLog& log() const { return log_; }
  // What every file the runtime loads (scenes, pictures, sounds, meshes, the menus' font) is
  // read through: plain files unless another reader is put in place (null puts plain files back).
  const AssetReader& reader() const { return *reader_; }
  void setReader(std::shared_ptr<const AssetReader> reader);

  Ref<Texture> texture(std::string_view path);
  Ref<AudioClip> clip(std::string_view path);
  Ref<Mesh> mesh(std::string_view path);

  // A relative path of plain names: no root, no "..", no backslash, no empty part.
  static bool safePath(std::string_view path);
  // The file a safe path names, with its extension.
  std::filesystem::path fileFor(std::string_view path, const char* extension) const;

 private:
  // The file a safe path names, when the asset reader serves it, opened. One on disk is taken
  // with its links resolved, and only inside the folder (`outside` says so when it lies
  // outside); one the reader serves from elsewhere, by its path. What the reader refuses (not a
  // regular file) is nothing, with the reader's reason in `refused`.
  std::unique_ptr<AssetStream> assetFile(std::string_view path, const char* extension, std::string& file,
                                         std::string& outside, std::string& refused) const;
  // Where on disk the file at `file` (the folder's path joined with the safe `path` and its
  // extension; `linkItself` when it is a link) really is, every link resolved; nothing when a
  // link leads nowhere or the folder cannot be resolved. The folder's own place is resolved
  // once, at its first use.
  std::optional<std::filesystem::path> realPlace(const std::filesystem::path& file, std::string_view path,
                                                 bool linkItself) const;
  // The resource a path names, made once and kept: a placeholder, with one warning, for a path
  // refused or naming no file in the folder ("No <what> at "<path>"; <instead>"); else one that
  // knows its file, which `found` may look into (given the file, opened).
  template <class T, class Found>
  Ref<T> lookUp(std::map<std::string, std::unique_ptr<T>, std::less<>>& cache, std::string_view path,
                std::initializer_list<const char*> extensions, const char* what, const char* instead,
                Found found);

  DebugLog& log_;
  std::shared_ptr<const AssetReader> reader_ = std::make_shared<FileAssetReader>();
  std::filesystem::path root_ = "assets";
  mutable std::filesystem::path realRoot_;  // root_ with its links resolved, once known
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes_;
};

}  // namespace ow
