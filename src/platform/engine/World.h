#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/System.h"
#include "platform/engine/Time.h"

namespace engine {

class Backend;
class SceneLoader;

enum class LoadSceneMode { Single, Additive };

// The running game: its scenes and objects, the frame, the clock, timed calls, routines and
// systems. One world exists at a time; game code reaches it through World::Current().
class World {
public:
    explicit World(std::filesystem::path contentRoot);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();

    const std::filesystem::path& contentRoot() const { return contentRoot_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    void SetBackend(Backend* backend) { backend_ = backend; }
    Backend* backend() const { return backend_; }
    SceneLoader& loader() { return *loader_; }

    // One frame of `realSeconds` of real time.
    void Step(float realSeconds);
    // True once the backend has reported that the player asked to quit (closed the window).
    bool QuitRequested() const { return quitRequested_; }
    // The game asks to close itself (a compulsory update); the frame loop ends after this frame.
    void RequestQuit() { quitRequested_ = true; }

    // Scene loads and unloads asked for during a frame take effect at its end, in order.
    // `onFailed` (may be empty) runs there when the scene cannot be built; the scenes that were
    // live stay live.
    void LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single,
                   std::function<void()> onFailed = {});
    void UnloadScene(std::string name);
    // While `holding` answers true, asked-for loads and unloads wait, in order, and the live
    // scenes play on (the web page is still fetching content that later scenes read). It is
    // asked at a frame's end when a change is waiting. Empty: changes take effect at the
    // frame's end as usual.
    void HoldSceneChangesWhile(std::function<bool()> holding) {
        holdSceneChanges_ = std::move(holding);
    }
    // Loads at once (the first scene); false, with an error line, when the scene is bad.
    bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads a scene from a file outside the scene folder (tests, fixtures).
    bool LoadSceneFile(const std::filesystem::path& file, LoadSceneMode mode);
    // Puts a scene built by the loader live at once.
    bool AdoptScene(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
        return ApplySceneLoad(std::move(scene), mode);
    }

    // Live scenes: the persistent scene first, then in load order.
    std::vector<Scene*> Scenes() const;
    Scene* GetScene(std::string_view name) const;
    Scene& PersistentScene() { return *persistent_; }
    // The scene that the last single load opened.
    Scene* ActiveScene() const;
    void DontDestroyOnLoad(GameObject& object);
    // Raised when a scene has gone live (after its objects' Awake and OnEnable).
    Event<const Scene&> sceneLoaded;

    // A new root object in the active scene (or under `parent`).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // "Scene/Root/Child", or "Root/Child" searched in every live scene.
    GameObject* Find(std::string_view path) const;
    // Clones the subtree with its components; links inside the subtree point into the clone.
    // nullptr, with an error line, when a component cannot be cloned.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    Scheduler& scheduler() { return scheduler_; }

    // Tells every live component that the game's window gained or lost the player's focus.
    void SendApplicationFocus(bool focused);

    // The world's engine system of type S, created on first use; systems run in creation order.
    template <class S>
    S& GetSystem();

    // For the engine itself: lifecycle of objects and components that join or change.
    void OnComponentAdded(Component& component);
    void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
    void OnComponentEnabledChanged(Component& component);
    void GoLive(Scene& scene);

private:
    struct SceneOp {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
        std::function<void()> onFailed;
    };

    void RunPhase(Phase phase);
    void RunStarts();
    void RunHook(std::vector<Component*>& list, std::uint32_t hook);
    void ApplyDeferred();
    void ProcessDestroys();
    bool ApplySceneLoad(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void DestroyScene(Scene& scene);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void ListComponent(Component& c);
    void DestroyNow(GameObject& object);
    void FreeDestroyed();

    std::filesystem::path contentRoot_;
    Clock clock_;
    double fixedAccumulator_ = 0;
    Backend* backend_ = nullptr;
    bool quitRequested_ = false;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scheduler scheduler_;
    std::vector<SceneOp> sceneOps_;
    std::function<bool()> holdSceneChanges_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;

    std::vector<Component*> updates_;
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Component*> joining_;  // listed at the start of the next hook round
    std::vector<Ref<Component>> starts_;
    std::uint64_t nextSeq_ = 0;

    std::vector<std::unique_ptr<System>> systems_;
    std::map<std::type_index, System*> systemsByType_;
};

template <class S>
S& World::GetSystem() {
    auto it = systemsByType_.find(typeid(S));
    if (it != systemsByType_.end()) return static_cast<S&>(*it->second);
    auto system = std::make_unique<S>();
    S& ref = *system;
    systemsByType_[typeid(S)] = system.get();
    systems_.push_back(std::move(system));
    return ref;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Scene* scene : Scenes()) {
        for (const auto& root : scene->Roots()) {
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Scene* scene : Scenes()) {
        for (const auto& root : scene->Roots()) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
    }
    return nullptr;
}

}  // namespace engine
