#pragma once
// Data the scene refers to but does not place: textures, sound clips and materials.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace ow {

// A picture loaded from the resource folder by its path ("Image/station3_01").
class Texture : public Referent {
 public:
  explicit Texture(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  bool placeholder = false;  // the path named no resource
  // Pixels are read on demand by a renderer; headless runs never need them.
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool pixelsLoaded = false;
  std::string file;  // where the pixels come from, empty for the placeholder

 private:
  std::string path_;
};

// A sound loaded from the resource folder by its path ("Audio/arrival").
class AudioClip : public Referent {
 public:
  explicit AudioClip(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  bool placeholder = false;
  float seconds = 0;  // length, when known
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;  // mono; read on demand by an audio device
  bool samplesLoaded = false;
  std::string file;

 private:
  std::string path_;
};

// A triangle mesh loaded from the resource folder by its path ("Mesh/zombie"). The triangles
// are read on demand by a renderer; headless runs never need them.
class Mesh : public Referent {
 public:
  explicit Mesh(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  bool placeholder = false;  // the path named no resource
  std::string file;          // where the triangles come from, empty for the placeholder

 private:
  std::string path_;
};

// Textures by shader property name ("_MainTex", "_EmissionMap") and a base colour.
class Material : public Referent {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  void setTexture(const std::string& property, Ref<Texture> texture) {
    textures_[property] = texture;
    ++writes;
  }
  Ref<Texture> texture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Ref<Texture>() : it->second;
  }
  const std::map<std::string, Ref<Texture>>& textures() const { return textures_; }
  Rgba colour{1, 1, 1, 1};
  Rgba emission{0, 0, 0, 1};
  // Counts texture writes, so a renderer knows when to look again.
  std::uint64_t writes = 0;

 private:
  std::string name_;
  std::map<std::string, Ref<Texture>> textures_;
};

}  // namespace ow
