#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"

namespace engine {

class World;

// Builds scenes from their JSON files (content/scenes/<name>.json). A scene is built whole,
// links included, before anything of it runs; a bad file gives one error line naming the
// file, the JSON pointer and the problem, and no scene.
class SceneLoader {
public:
    SceneLoader(World& world, std::filesystem::path contentRoot);

    // content/scenes/<name>.json, else the first extra folder that has <name>.json.
    std::unique_ptr<Scene> Load(const std::string& sceneName);
    // More places to find scenes by name (test fixtures).
    void AddSceneFolder(std::filesystem::path folder) {
        extraFolders_.push_back(std::move(folder));
    }
    std::unique_ptr<Scene> LoadFile(const std::filesystem::path& file, std::string sceneName);
    std::unique_ptr<Scene> Build(const Json& json, const std::string& fileLabel,
                                 std::string sceneName);

    // Reads a data asset into a described record; false with an error line when it is bad.
    template <class S>
    bool ReadData(const std::string& assetPath, S& out);

    LoadContext NewContext(std::string fileLabel);

    // Reads `fields`, written as in a scene file, into a component that is already running:
    // links resolve as when its scene was loaded, and its type's rule is checked. False, with
    // the first problem (named by `label` and its JSON pointer) in `error`, when they cannot be
    // read; the component may then hold part of them.
    bool ReadInto(Component& component, const Json& fields, const std::string& label,
                  std::string& error);

    // Objects inside objects, through prefabs too; deeper content is refused, so that building
    // and walking a scene never recurses far.
    static constexpr int kMaxObjectDepth = 64;

private:
    std::unique_ptr<GameObject> BuildObject(const Json& j, LoadContext& c, const std::string& p,
                                            Scene& scene, GameObject* parent);
    // An object as its file writes it, or as the prefab's root when `isPrefabRoot`.
    std::unique_ptr<GameObject> BuildContent(const Json& j, LoadContext& c, const std::string& p,
                                             Scene& scene, GameObject* parent, bool isPrefabRoot);
    // An instance of a prefab: the prefab's object as the instance names, tags, switches and
    // places it, with the fields of objects inside it overridden, and children of its own
    // after the prefab's, or before the prefab's child that "childrenBefore" names:
    //   {"prefab": "prefabs/Car.json", "name": "Car2", "transform": {"position": [4, 0]},
    //    "overrides": {"~/Body": {"SpriteRenderer": {"sprite": "art/car_red.svg"}},
    //                  "~/Lamp": {"active": false}},
    //    "children": [...], "childrenBefore": "Roof"}
    // An override names an object as links inside a prefab do ("~", "~/Child"), then the
    // components whose fields it changes by type, or "active", "tag" and "transform"; a path,
    // type or field the prefab does not have is refused at the instance.
    std::unique_ptr<GameObject> BuildInstance(const Json& j, LoadContext& c, const std::string& p,
                                              Scene& scene, GameObject* parent);
    void ResolveLinks(LoadContext& c, Scene& scene);
    static void Report(const LoadContext& c);

    World& world_;
    std::filesystem::path contentRoot_;
    std::vector<std::filesystem::path> extraFolders_;
};

template <class S>
bool SceneLoader::ReadData(const std::string& assetPath, S& out) {
    LoadContext c = NewContext(assetPath);
    FieldCodec<S>::Read(Json(assetPath), out, c, "");
    if (!c.links.empty()) c.Fail("", "data assets cannot link to scene objects");
    if (!c.ok()) {
        Report(c);
        return false;
    }
    return true;
}

}  // namespace engine
