/*
 * Turns scene JSON into a tree of GameObjects with their components, or into one logged error.
 * Load picks the file, LoadFile parses it, and Build walks its objects through BuildObject, which
 * hands each to BuildInstance or BuildContent; these two call back into BuildObject for children.
 * One LoadContext travels through the whole walk, carrying errors, the current file name, the
 * enclosing prefab's root, the depth and the pending links. Prefab overrides are edits to the
 * prefab's JSON made before it is built, so building knows nothing of them. Links are resolved
 * last, once the tree stands, and an error at either stage drops the whole scene.
 */
#include "platform/engine/SceneLoader.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/engine/Assets.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// Besides checking an object's keys, this list tells ApplyOverrides which keys are not component
// type names. A component type named like one of these could not be reached by an override.
constexpr std::string_view kObjectKeys[] = {"name",       "tag",      "active", "transform",
                                            "components", "children", "prefab"};

// What an instance of a prefab may say besides the object keys it shares with the prefab's root.
constexpr std::string_view kInstanceKeys[] = {
    "prefab", "name", "tag", "active", "transform", "overrides", "children", "childrenBefore"};

template <std::size_t N>
bool IsOneOf(std::string_view key, const std::string_view (&keys)[N]) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

bool IsObjectKey(std::string_view key) {
    return IsOneOf(key, kObjectKeys);
}
bool IsInstanceKey(std::string_view key) {
    return IsOneOf(key, kInstanceKeys);
}

// A member of an object, or an empty array when it has none, copying neither.
const Json& MemberOrEmpty(const Json& j, const char* key) {
    // Static, so the returned reference outlives the call. A missing member then passes the
    // callers' is_array checks and their loops run zero times. When the member exists, the
    // reference points into `j`, which must outlive its use.
    static const Json kEmpty = Json::array();
    const auto it = j.find(key);
    return it != j.end() ? *it : kEmpty;
}

// Into an object's Transform, or into a stand-in with the same fields that checks an override.
template <class T>
void ReadTransform(const Json& j, T& t, LoadContext& c, const std::string& p) {
    // Parts that are not mentioned keep the values `t` came with. T only needs localPosition,
    // localRotation and localScale, which is what lets ApplyOverrides pass a local struct.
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

// The object of the prefab that an override names, or nullptr with the problem recorded.
Json* FindInPrefab(Json& prefab, const std::string& path, LoadContext& c, const std::string& p) {
    if (path != "~" && !path.starts_with("~/")) {
        c.Fail(p,
               "an override names an object of the prefab as \"~\" or \"~/Path/In/It\", "
               "not \"" +
                   path + "\"");
        return nullptr;
    }
    // Walks one name per turn: "~/Arm/Hand" leaves "Arm/Hand", then looks for "Arm" among the
    // root's children and "Hand" among Arm's. A plain "~" leaves nothing to walk and yields the
    // root itself.
    Json* node = &prefab;
    std::string_view rest = path == "~" ? std::string_view() : std::string_view(path).substr(2);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        Json* next = nullptr;
        const auto children = node->find("children");
        if (children != node->end() && children->is_array()) {
            // Where siblings share a name, the first in file order is taken.
            for (Json& child : *children) {
                const auto name = child.find("name");
                if (child.is_object() && name != child.end() && *name == part) {
                    next = &child;
                    break;
                }
            }
        }
        // At this point a nested instance is only its own JSON naming another prefab, whose
        // content has not been read in, so there is nothing here to override. This also refuses a
        // path that ends at the instance, not just one that passes through it.
        if (next && next->contains("prefab")) {
            c.Fail(p, "\"" + path +
                          "\" reaches into an instance of another prefab; override it "
                          "where that prefab is placed");
            return nullptr;
        }
        if (!next) {
            c.Fail(p, "the prefab has no object at \"" + path + "\"");
            return nullptr;
        }
        node = next;
    }
    // Points into the prefab's JSON, so it lasts only until the arrays or objects holding the node
    // are changed.
    return node;
}

// Writes an override's fields into the one component of its type on the prefab's `object`.
void OverrideComponent(const std::string& typeName, const Json& fields, Json& object,
                       LoadContext& c, const std::string& p, const std::string& path) {
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (!type) return c.Fail(p, "unknown component type \"" + typeName + "\"");
    Json* component = nullptr;
    const auto components = object.find("components");
    if (components != object.end() && components->is_array()) {
        // Goes on after a match on purpose: only a full pass shows that the type occurs once, and
        // an override has no way to say which of two it means.
        for (Json& cj : *components) {
            const auto type = cj.is_object() ? cj.find("type") : cj.end();
            if (type == cj.end() || !type->is_string() || *type != typeName) continue;
            if (component) {
                return c.Fail(p, "\"" + path + "\" has more than one " + typeName +
                                     "; an override names a component only one of its kind has");
            }
            component = &cj;
        }
    }
    if (!component) return c.Fail(p, "\"" + path + "\" has no " + typeName);
    if (!fields.is_object()) return c.Fail(p, "expected an object of fields");
    for (const auto& item : fields.items()) {
        // Named, not bound: the lambda below captures it.
        const std::string& field = item.key();
        const Json& value = item.value();
        // "enabled" belongs to the loader, not to the type's described fields, so it has to be let
        // through by name.
        const bool known =
            field == "enabled" || std::any_of(type->fields->begin(), type->fields->end(),
                                              [&](const FieldInfo& f) { return f.name == field; });
        if (!known)
            return c.Fail(p + "/" + EscapePointerToken(field),
                          "unknown field \"" + field + "\" of " + typeName);
        // The trial read below skips "enabled", so its type is checked here.
        if (field == "enabled" && !value.is_boolean())
            return c.Fail(p + "/" + field, "expected a boolean");
        (*component)[field] = value;
    }
    // The overridden component read on its own, so that a bad value is refused here, at the
    // instance, rather than at a field of the prefab that is fine as it stands. Errors of the
    // fields the instance leaves alone are the prefab's, reported when it is built.
    LoadContext probe;
    // The same file label lets the loop below tell errors in these fields from errors inside a
    // named asset, and the content root lets string values name assets as they will in the real
    // build.
    probe.file = c.file;
    probe.contentRoot = c.contentRoot;
    // A throwaway component that joins no object. Links read into it hold pointers to its fields;
    // they stay in `probe` and are dropped with it, never resolved.
    std::unique_ptr<Component> scratch = type->create();
    // Reads the prefab's fields and the overrides merged, so the type's rule judges the
    // combination the instance will really have.
    ReadFields(*type->fields, type->cast(*scratch), *component, probe, "", {"type", "enabled"});
    if (probe.ok() && *type->check) {
        const FieldProblem problem = (*type->check)(type->cast(*scratch));
        if (!problem.message.empty()) probe.Fail("/" + problem.field, problem.message);
    }
    for (const LoadContext::Error& e : probe.errors) {
        // Takes the top-level field from the pointer: "/speed/0" has its next slash at 6, so five
        // characters from 1 give "speed". With no second slash the count is huge and substr stops
        // at the end of the string.
        const std::string field = e.pointer.substr(1, e.pointer.find('/', 1) - 1);
        // Errors from inside a named asset carry that asset's file and are left for the real build
        // to report, as it reads the same merged JSON.
        if (e.file == c.file && fields.contains(field)) c.Fail(p + e.pointer, e.message);
    }
}

void ApplyOverrides(const Json& overrides, Json& prefab, LoadContext& c, const std::string& p) {
    if (!overrides.is_object())
        return c.Fail(p, "expected an object of paths in the prefab (\"~\", \"~/Child\")");
    for (const auto& [path, entry] : overrides.items()) {
        // The path is a single key of the overrides object although it may contain slashes, so it
        // is escaped to stay one token of the error's pointer.
        const std::string at = p + "/" + EscapePointerToken(path);
        Json* target = FindInPrefab(prefab, path, c, at);
        if (!target) return;
        if (!entry.is_object()) return c.Fail(at, "expected an object");
        for (const auto& [key, value] : entry.items()) {
            const std::string fieldAt = at + "/" + EscapePointerToken(key);
            if (key == "active") {
                // Read only to check the type. The value that counts is the JSON written to the
                // target, which BuildContent reads later; the tag below works the same way.
                bool active = true;
                FieldCodec<bool>::Read(value, active, c, fieldAt);
                (*target)[key] = value;
            } else if (key == "tag") {
                std::string tag;
                FieldCodec<std::string>::Read(value, tag, c, fieldAt);
                (*target)[key] = value;
            } else if (key == "transform") {
                // Each of position, rotation and scale is a field of its own.
                struct {
                    Vec2 localPosition{};
                    float localRotation = 0;
                    Vec2 localScale{1, 1};
                } scratch;
                ReadTransform(value, scratch, c, fieldAt);
                // Creates the member as null when the prefab's object has no transform, hence the
                // conversion to an empty object before merging.
                Json& transform = (*target)[key];
                if (!transform.is_object()) transform = Json::object();
                // A failed read may mean `value` is not an object at all, so it is merged only
                // when clean. Merging by part means an override of position alone keeps the
                // prefab's rotation and scale.
                if (c.ok()) {
                    for (const auto& [part, v] : value.items()) transform[part] = v;
                }
            } else if (IsObjectKey(key)) {
                c.Fail(fieldAt,
                       "an override changes an object's components, active, tag and "
                       "transform, not its " +
                           key);
            } else {
                // A key that is not an object key is taken as a component type name;
                // OverrideComponent refuses it if the registry has no such type.
                OverrideComponent(key, value, *target, c, fieldAt, path);
            }
            if (!c.ok()) return;
        }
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

// Reads fields into a component that already belongs to a scene. There is no rollback: if a link
// or the type's rule fails, the fields read so far keep their new values. `error` is written only
// on failure.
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
        // Links come before the rule here, so the rule sees them assigned. The context has no
        // prefab root, so a path starting with "~/" finds no object in this call.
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

// Needs at least one error in `c`. Only the first is logged, and an empty pointer, meaning the
// document's root, is shown as "/".
void SceneLoader::Report(const LoadContext& c) {
    const LoadContext::Error& e = c.errors.front();
    Log::Error("Load failed: " + e.file + " at " + (e.pointer.empty() ? "/" : e.pointer) + ": " +
               e.message);
}

std::unique_ptr<Scene> SceneLoader::Load(const std::string& sceneName) {
    const std::string asset = "scenes/" + sceneName + ".json";
    std::filesystem::path file = ResolveAsset(contentRoot_, asset);
    // The content root wins over the extra folders, and among those the first that has the file.
    // An empty path from ResolveAsset skips the folders and ends in the error below.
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
    // Error lines name files relative to the content root: with root "content",
    // "content/scenes/Menu.json" becomes "scenes/Menu.json". A file from elsewhere keeps its full
    // path.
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
        // Unknown keys are recorded without stopping, but the loop over objects tests c.ok() and
        // then builds none.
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
    // Waits until the roots have been added, because a link may name an object that comes later in
    // the file and Scene::Find searches from the roots.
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
    // Tested before the increment, so this early return has nothing to undo. The count runs on
    // through prefabs because they share the context; an instance and its prefab's root together
    // take one level.
    if (c.objectDepth >= kMaxObjectDepth) {
        c.Fail(p, "objects nested deeper than " + std::to_string(kMaxObjectDepth));
        return nullptr;
    }
    ++c.objectDepth;
    // Lowers the depth on each return below, including failed ones, so that siblings start from
    // the same count.
    struct Leave {
        LoadContext& c;
        ~Leave() { --c.objectDepth; }
    } leave{c};
    if (source.contains("prefab")) return BuildInstance(source, c, p, scene, parent);
    return BuildContent(source, c, p, scene, parent, false);
}

std::unique_ptr<GameObject> SceneLoader::BuildInstance(const Json& source, LoadContext& c,
                                                       const std::string& p, Scene& scene,
                                                       GameObject* parent) {
    // The const operator[] requires the key to exist, which BuildObject has checked before
    // calling.
    const Json& prefabPath = source["prefab"];
    if (!prefabPath.is_string()) {
        c.Fail(p + "/prefab", "expected an asset path");
        return nullptr;
    }
    // Runs before the prefab is entered, while `file` still names the instance's file, so these
    // errors point at the right document.
    for (const auto& [key, value] : source.items()) {
        if (key == "components") {
            c.Fail(p + "/" + key,
                   "a prefab instance adds no components; it changes the fields of "
                   "the prefab's through \"overrides\"");
            return nullptr;
        }
        if (!IsInstanceKey(key)) {
            c.Fail(p + "/" + key, "unknown field \"" + key + "\"");
            return nullptr;
        }
    }
    // Kept because EnterAsset switches `file` to the prefab, while errors in the overrides must
    // name this one.
    const std::string instanceFile = c.file;
    std::optional<Json> prefab = c.EnterAsset(prefabPath.get<std::string>(), p + "/prefab");
    // On failure the asset was not entered, so there must be no LeaveAsset; the guard that calls
    // it is created only after this point.
    if (!prefab) return nullptr;
    std::unique_ptr<GameObject> object;
    {
        // Every way out of the prefab restores what the instance's file reads with.
        struct Restore {
            LoadContext& c;
            GameObject* prefabRoot;
            ~Restore() {
                c.LeaveAsset();
                // BuildContent replaces prefabRoot with the new object. Putting the old one back
                // makes "~/" links in the children added below refer to the prefab that encloses
                // this instance, if there is one.
                c.prefabRoot = prefabRoot;
            }
        } restore{c, c.prefabRoot};
        if (!prefab->is_object()) {
            c.Fail("", "a prefab must be an object");
            return nullptr;
        }
        // These replace the prefab's members whole: a transform giving only a position drops the
        // prefab's rotation and scale, unlike a transform under "overrides". They are applied
        // first, so an override of "~" wins over them.
        for (const char* key : {"name", "tag", "active", "transform"}) {
            if (source.contains(key)) (*prefab)[key] = source[key];
        }
        if (source.contains("overrides")) {
            // The overrides are the instance's: their errors name its file.
            const std::string prefabFile = std::exchange(c.file, instanceFile);
            ApplyOverrides(source["overrides"], *prefab, c, p + "/overrides");
            c.file = prefabFile;
            if (!c.ok()) return nullptr;
        }
        // Inside the prefab, pointers are the prefab file's own.
        object = BuildContent(*prefab, c, "", scene, parent, true);
    }
    if (!object) return nullptr;

    const Json& children = MemberOrEmpty(source, "children");
    if (!children.is_array()) {
        c.Fail(p + "/children", "expected an array");
        return nullptr;
    }
    // By default the instance's children follow the prefab's own.
    auto at = object->children_.end();
    if (source.contains("childrenBefore")) {
        std::string before;
        FieldCodec<std::string>::Read(source["childrenBefore"], before, c, p + "/childrenBefore");
        at = std::find_if(object->children_.begin(), object->children_.end(),
                          [&](const auto& child) { return child->name == before; });
        if (c.ok() && at == object->children_.end())
            c.Fail(p + "/childrenBefore", "the prefab has no child \"" + before + "\"");
        if (!c.ok()) return nullptr;
    }
    // BuildObject sets the child's parent but leaves the parent's list alone, so `at` stays valid
    // across the call.
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto child =
            BuildObject(children[i], c, p + "/children/" + std::to_string(i), scene, object.get());
        if (!child) return nullptr;
        // Inserting invalidates `at`, so it is taken anew, one past the new child, to keep file
        // order. With prefab children X, Y and childrenBefore "Y", adding A then B gives X, A, B,
        // Y.
        at = std::next(object->children_.insert(at, std::move(child)));
    }
    return object;
}

std::unique_ptr<GameObject> SceneLoader::BuildContent(const Json& j, LoadContext& c,
                                                      const std::string& p, Scene& scene,
                                                      GameObject* parent, bool isPrefabRoot) {
    for (const auto& [key, value] : j.items()) {
        if (!IsObjectKey(key)) c.Fail(p + "/" + key, "unknown field \"" + key + "\"");
    }
    std::string name;
    if (!j.contains("name"))
        c.Fail(p, "an object needs a name");
    else
        FieldCodec<std::string>::Read(j["name"], name, c, p + "/name");
    // Nothing is created until the keys and the name are in order; unknown keys recorded above end
    // the build here.
    if (!c.ok()) return nullptr;

    auto object = std::make_unique<GameObject>(world_, name);
    object->scene_ = &scene;
    object->parent_ = parent;
    // Must precede the components and children, because each link they hold copies prefabRoot as
    // its base when it is read.
    if (isPrefabRoot) c.prefabRoot = object.get();

    if (j.contains("tag")) FieldCodec<std::string>::Read(j["tag"], object->tag, c, p + "/tag");
    bool active = true;
    if (j.contains("active")) FieldCodec<bool>::Read(j["active"], active, c, p + "/active");
    object->activeSelf_ = active;
    // Relies on the parent's own value being final, which holds because a parent is set up before
    // its children are built.
    object->activeInHierarchy_ = active && (!parent || parent->activeInHierarchy_);
    if (j.contains("transform"))
        ReadTransform(j["transform"], object->transform, c, p + "/transform");

    const Json& components = MemberOrEmpty(j, "components");
    if (!components.is_array()) c.Fail(p + "/components", "expected an array");
    // Fail does not leave the function, so the condition repeats the array test instead of relying
    // on the check above.
    for (std::size_t i = 0; c.ok() && components.is_array() && i < components.size(); ++i) {
        const Json& cj = components[i];
        const std::string cp = p + "/components/" + std::to_string(i);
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
        // ReadInto later relies on this to find the component's fields and rule.
        component->type_ = type;
        if (cj.contains("enabled")) {
            bool enabled = true;
            FieldCodec<bool>::Read(cj["enabled"], enabled, c, cp + "/enabled");
            component->enabled_ = enabled;
        }
        ReadFields(*type->fields, type->cast(*component), cj, c, cp, {"type", "enabled"});
        // Links are still pending here, so a rule run during a build cannot count on a Ref that
        // was read from a path; in ReadInto it can.
        if (c.ok() && *type->check) {
            const FieldProblem problem = (*type->check)(type->cast(*component));
            if (!problem.message.empty()) c.Fail(cp + "/" + problem.field, problem.message);
        }
        // Only the owning pointer moves; the component keeps its address, which the pending links
        // depend on. One added after an error goes away with the object.
        object->AddComponent(std::move(component), type->hooks);
    }

    const Json& children = MemberOrEmpty(j, "children");
    if (!children.is_array()) c.Fail(p + "/children", "expected an array");
    for (std::size_t i = 0; c.ok() && children.is_array() && i < children.size(); ++i) {
        auto child =
            BuildObject(children[i], c, p + "/children/" + std::to_string(i), scene, object.get());
        if (child) object->children_.push_back(std::move(child));
    }

    // On failure the partial tree is destroyed while `c.links` may still point into it. That is
    // why Build resolves links only when there are no errors.
    return c.ok() ? std::move(object) : nullptr;
}

void SceneLoader::ResolveLinks(LoadContext& c, Scene& scene) {
    for (LoadContext::Link& link : c.links) {
        GameObject* object = nullptr;
        if (link.path == "~" || link.path.starts_with("~/")) {
            // "~/Arm/Hand" drops two characters and searches "Arm/Hand" from the prefab's root. A
            // link read outside a prefab has no base and falls through to the error below.
            if (link.base)
                object = link.path == "~" ? link.base : link.base->Find(link.path.substr(2));
        } else {
            // The scene being built is searched before the world, so its own object wins when both
            // have one at that path.
            object = scene.Find(link.path);
            if (!object) object = world_.Find(link.path);
        }
        if (!object) {
            // Pushed directly instead of through Fail, which would name the context's current
            // file; the link may have been read inside a prefab and carries its own.
            c.errors.push_back({link.file, link.pointer, "no object at \"" + link.path + "\""});
            return;
        }
        // Called only with an object that was found, since the assigning function looks for a
        // component on it without a null check.
        if (!link.assign(object)) {
            c.errors.push_back(
                {link.file, link.pointer, "object \"" + link.path + "\" has no " + link.expected});
            return;
        }
    }
}

}  // namespace engine
