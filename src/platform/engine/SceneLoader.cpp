#include "platform/engine/SceneLoader.h"

#include "platform/engine/Assets.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

constexpr std::string_view kObjectKeys[] = {"name",       "tag",      "active", "transform",
                                            "components", "children", "prefab"};

bool IsObjectKey(std::string_view key) {
    for (std::string_view k : kObjectKeys) {
        if (k == key) return true;
    }
    return false;
}

// A member of an object, or an empty array when it has none, copying neither.
const Json& MemberOrEmpty(const Json& j, const char* key) {
    static const Json kEmpty = Json::array();
    const auto it = j.find(key);
    return it != j.end() ? *it : kEmpty;
}

void ReadTransform(const Json& j, Transform& t, LoadContext& c, const std::string& p) {
    if (!j.is_object()) return c.Fail(p, "expected an object");
    for (const auto& [key, value] : j.items()) {
        const std::string at = p + "/" + key;
        if (key == "position")
            FieldCodec<Vec2>::Read(value, t.localPosition, c, at);
        else if (key == "rotation")
            FieldCodec<float>::Read(value, t.localRotation, c, at);
        else if (key == "scale")
            FieldCodec<Vec2>::Read(value, t.localScale, c, at);
        else
            c.Fail(at, "unknown field \"" + key + "\"");
    }
}

}  // namespace

SceneLoader::SceneLoader(World& world, std::filesystem::path contentRoot)
    : world_(world), contentRoot_(std::move(contentRoot)) {}

LoadContext SceneLoader::NewContext(std::string fileLabel) {
    LoadContext c;
    c.file = std::move(fileLabel);
    c.contentRoot = contentRoot_;
    return c;
}

bool SceneLoader::ReadInto(Component& component, const Json& fields, const std::string& label,
                           std::string& error) {
    const ComponentType* type = component.type_;
    Scene* scene = component.gameObject().scene();
    LoadContext c = NewContext(label);
    if (!type || !scene) {
        c.Fail("", "the component is not one of a loaded scene");
    } else if (!fields.is_object()) {
        c.Fail("", "expected an object of fields");
    } else {
        ReadFields(*type->fields, type->cast(component), fields, c, "");
        if (c.ok()) ResolveLinks(c, *scene);
        if (c.ok() && *type->check) {
            const FieldProblem problem = (*type->check)(type->cast(component));
            if (!problem.message.empty()) c.Fail("/" + problem.field, problem.message);
        }
    }
    if (c.ok()) return true;
    const LoadContext::Error& e = c.errors.front();
    error = e.file + " at " + (e.pointer.empty() ? "/" : e.pointer) + ": " + e.message;
    return false;
}

void SceneLoader::Report(const LoadContext& c) {
    const LoadContext::Error& e = c.errors.front();
    Log::Error("Load failed: " + e.file + " at " + (e.pointer.empty() ? "/" : e.pointer) + ": " +
               e.message);
}

std::unique_ptr<Scene> SceneLoader::Load(const std::string& sceneName) {
    const std::string asset = "scenes/" + sceneName + ".json";
    std::filesystem::path file = ResolveAsset(contentRoot_, asset);
    if (!file.empty() && !std::filesystem::exists(file)) {
        for (const auto& folder : extraFolders_) {
            if (std::filesystem::exists(folder / (sceneName + ".json"))) {
                file = folder / (sceneName + ".json");
                break;
            }
        }
    }
    if (file.empty() || !std::filesystem::exists(file)) {
        Log::Error("Load failed: " + asset + " at /: no scene named \"" + sceneName + "\"");
        return nullptr;
    }
    return LoadFile(file, sceneName);
}

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::filesystem::path& file,
                                             std::string sceneName) {
    std::string label = file.string();
    const std::string root = contentRoot_.string() + "/";
    if (label.starts_with(root)) label = label.substr(root.size());
    JsonProblem problem;
    const std::optional<Json> json = ReadJsonFile(file, problem);
    if (!json) {
        Log::Error("Load failed: " + DescribeJsonProblem(label, problem));
        return nullptr;
    }
    return Build(*json, label, std::move(sceneName));
}

std::unique_ptr<Scene> SceneLoader::Build(const Json& json, const std::string& fileLabel,
                                          std::string sceneName) {
    LoadContext c = NewContext(fileLabel);
    auto scene = std::make_unique<Scene>(std::move(sceneName));
    if (!json.is_object()) {
        c.Fail("", "expected an object with \"objects\"");
    } else {
        for (const auto& [key, value] : json.items()) {
            if (key != "objects") c.Fail("/" + key, "unknown field \"" + key + "\"");
        }
        const Json& objects = MemberOrEmpty(json, "objects");
        if (!objects.is_array()) {
            c.Fail("/objects", "expected an array");
        } else {
            for (std::size_t i = 0; i < objects.size() && c.ok(); ++i) {
                auto object =
                    BuildObject(objects[i], c, "/objects/" + std::to_string(i), *scene, nullptr);
                if (object) scene->AddRoot(std::move(object));
            }
        }
    }
    if (c.ok()) ResolveLinks(c, *scene);
    if (!c.ok()) {
        Report(c);
        return nullptr;
    }
    return scene;
}

std::unique_ptr<GameObject> SceneLoader::BuildObject(const Json& source, LoadContext& c,
                                                     const std::string& p, Scene& scene,
                                                     GameObject* parent) {
    if (!source.is_object()) {
        c.Fail(p, "expected an object");
        return nullptr;
    }
    if (c.objectDepth >= kMaxObjectDepth) {
        c.Fail(p, "objects nested deeper than " + std::to_string(kMaxObjectDepth));
        return nullptr;
    }
    ++c.objectDepth;
    GameObject* outerPrefab = c.prefabRoot;
    bool enteredPrefab = false;
    // Every way out restores what the outer object reads with.
    struct Restore {
        LoadContext& c;
        GameObject* prefabRoot;
        bool& entered;
        ~Restore() {
            if (entered) c.LeaveAsset();
            c.prefabRoot = prefabRoot;
            --c.objectDepth;
        }
    } restore{c, outerPrefab, enteredPrefab};

    const Json* j = &source;
    Json merged;
    const auto prefabField = source.find("prefab");
    const bool isPrefab = prefabField != source.end();
    if (isPrefab) {
        if (!prefabField->is_string()) {
            c.Fail(p + "/prefab", "expected an asset path");
            return nullptr;
        }
        for (const auto& [key, value] : source.items()) {
            if (key == "components" || key == "children") {
                c.Fail(p + "/" + key,
                       "a prefab instance may only change name, tag, active and "
                       "transform");
                return nullptr;
            }
        }
        std::optional<Json> prefab = c.EnterAsset(prefabField->get<std::string>(), p + "/prefab");
        if (!prefab) return nullptr;
        enteredPrefab = true;
        if (!prefab->is_object()) {
            c.Fail("", "a prefab must be an object");
            return nullptr;
        }
        merged = std::move(*prefab);
        for (const auto& [key, value] : source.items()) {
            if (key != "prefab") merged[key] = value;
        }
        j = &merged;
    }

    for (const auto& [key, value] : j->items()) {
        if (!IsObjectKey(key)) c.Fail(p + "/" + key, "unknown field \"" + key + "\"");
    }
    std::string name;
    if (!j->contains("name"))
        c.Fail(p, "an object needs a name");
    else
        FieldCodec<std::string>::Read((*j)["name"], name, c, p + "/name");
    if (!c.ok()) return nullptr;

    auto object = std::make_unique<GameObject>(world_, name);
    object->scene_ = &scene;
    object->parent_ = parent;
    if (isPrefab) c.prefabRoot = object.get();
    // Inside a prefab, pointers are the prefab file's own.
    const std::string at = isPrefab ? std::string() : p;

    if (j->contains("tag")) FieldCodec<std::string>::Read((*j)["tag"], object->tag, c, at + "/tag");
    bool active = true;
    if (j->contains("active")) FieldCodec<bool>::Read((*j)["active"], active, c, at + "/active");
    object->activeSelf_ = active;
    object->activeInHierarchy_ = active && (!parent || parent->activeInHierarchy_);
    if (j->contains("transform"))
        ReadTransform((*j)["transform"], object->transform, c, at + "/transform");

    const Json& components = MemberOrEmpty(*j, "components");
    if (!components.is_array()) c.Fail(at + "/components", "expected an array");
    for (std::size_t i = 0; c.ok() && components.is_array() && i < components.size(); ++i) {
        const Json& cj = components[i];
        const std::string cp = at + "/components/" + std::to_string(i);
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            c.Fail(cp, "a component needs a \"type\"");
            break;
        }
        const std::string typeName = cj["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Global().Find(typeName);
        if (!type) {
            c.Fail(cp + "/type", "unknown component type \"" + typeName + "\"");
            break;
        }
        std::unique_ptr<Component> component = type->create();
        component->type_ = type;
        if (cj.contains("enabled")) {
            bool enabled = true;
            FieldCodec<bool>::Read(cj["enabled"], enabled, c, cp + "/enabled");
            component->enabled_ = enabled;
        }
        ReadFields(*type->fields, type->cast(*component), cj, c, cp, {"type", "enabled"});
        if (c.ok() && *type->check) {
            const FieldProblem problem = (*type->check)(type->cast(*component));
            if (!problem.message.empty()) c.Fail(cp + "/" + problem.field, problem.message);
        }
        object->AddComponent(std::move(component), type->hooks);
    }

    const Json& children = MemberOrEmpty(*j, "children");
    if (!children.is_array()) c.Fail(at + "/children", "expected an array");
    for (std::size_t i = 0; c.ok() && children.is_array() && i < children.size(); ++i) {
        auto child =
            BuildObject(children[i], c, at + "/children/" + std::to_string(i), scene, object.get());
        if (child) object->children_.push_back(std::move(child));
    }

    return c.ok() ? std::move(object) : nullptr;
}

void SceneLoader::ResolveLinks(LoadContext& c, Scene& scene) {
    for (LoadContext::Link& link : c.links) {
        GameObject* object = nullptr;
        if (link.path == "~" || link.path.starts_with("~/")) {
            if (link.base)
                object = link.path == "~" ? link.base : link.base->Find(link.path.substr(2));
        } else {
            object = scene.Find(link.path);
            if (!object) object = world_.Find(link.path);
        }
        if (!object) {
            c.errors.push_back({link.file, link.pointer, "no object at \"" + link.path + "\""});
            return;
        }
        if (!link.assign(object)) {
            c.errors.push_back(
                {link.file, link.pointer, "object \"" + link.path + "\" has no " + link.expected});
            return;
        }
    }
}

}  // namespace engine
