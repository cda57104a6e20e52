#pragma once
// Scene files (JSON) to scenes. A file holds materials, objects and templates:
//   {"name": "Ostwick",
//    "materials": [{"id": "trainMat", "colour": [1,1,1,1], "textures": {"_MainTex": "Image/train_clean"}}],
//    "objects": [{"id": "station", "name": "Station", "parent": null, "tag": "Untagged", "active": true,
//                 "position": [0,-1,-10], "rotation": [0,0,0], "scale": [1,1,1],
//                 "components": [{"kind": "ScenarioManager", "fields": {"station": "station"}}]}],
//    "templates": [ ...objects that only copies bring into the scene... ]}
// Positions, rotations (Euler degrees) and scales are local to the parent. References name an
// object id, a material id, or a resource path for textures and clips; null leaves them empty.
// A bad file gives one error naming the file, the place in it (JSON pointer) and what is wrong,
// and no scene at all. A file is a JSON text of at most kMaxSceneBytes: each key once per
// object, every number within the range of what it becomes, a word field one of its words.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"

namespace ow {

// Far above any scene we make, far below what would strain a phone.
inline constexpr std::size_t kMaxSceneBytes = 16 * 1024 * 1024;

std::unique_ptr<Scene> loadSceneFile(const std::filesystem::path& file, Resources& resources,
                                     std::string& error);
std::unique_ptr<Scene> loadSceneJson(const nlohmann::json& doc, const std::string& label,
                                     Resources& resources, std::string& error);
std::unique_ptr<Scene> loadSceneText(const std::string& text, const std::string& label, Resources& resources,
                                     std::string& error);

}  // namespace ow
