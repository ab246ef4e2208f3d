/*
 * Runs the one live world: its frame loop, the life cycle of components, and the loading, copying
 * and removal of objects. Step advances the clock, then runs input, starts, fixed steps, updates,
 * timers and rendering in a fixed order. Destruction and scene changes requested meanwhile are
 * queued and applied at the end of the frame. Destroyed objects pass through three stages: a
 * request, the disable and destroy hooks, and a graveyard that holds their memory until the hook
 * lists have dropped their raw pointers.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "platform/engine/Backend.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

namespace engine {
namespace {

// Set by the constructor and cleared last in the destructor, so hooks that run during teardown
// still find the world.
World* gCurrent = nullptr;

// Execution order first; equal orders keep the order in which components were first seen.
bool RunsBefore(int orderA, int orderB, std::uint64_t seqA, std::uint64_t seqB) {
    return orderA != orderB ? orderA < orderB : seqA < seqB;
}

template <class Fn>
void ForEachObject(GameObject& object, Fn&& fn) {
    // The parent is visited before its children; Instantiate relies on this when it derives active
    // flags downwards.
    fn(object);
    // Children may be added by the callback; walk by index.
    for (std::size_t i = 0; i < object.Children().size(); ++i) {
        ForEachObject(*object.Children()[i], fn);
    }
}

}  // namespace

World::World(std::filesystem::path contentRoot)
    : contentRoot_(std::move(contentRoot)),
      loader_(std::make_unique<SceneLoader>(*this, contentRoot_)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    assert(!gCurrent && "only one World may exist at a time");
    gCurrent = this;
    // The persistent scene is live from the start, so objects can be created and activated in it
    // before any scene is loaded.
    persistent_->live_ = true;
}

World::~World() {
    // DestroyScene only queues the roots. The hooks run in ProcessDestroys, newest scene first and
    // the persistent one last, while the systems still exist.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) DestroyScene(**it);
    DestroyScene(*persistent_);
    ProcessDestroys();
    FreeDestroyed();
    scenes_.clear();
    systems_.clear();
    gCurrent = nullptr;
}

World& World::Current() {
    assert(gCurrent && "no World exists");
    return *gCurrent;
}

World* World::TryCurrent() {
    return gCurrent;
}

void World::Step(float realSeconds) {
    clock_.unscaledDeltaTime = realSeconds;
    clock_.deltaTime = realSeconds * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    clock_.unscaledTime += realSeconds;
    ++clock_.frameCount;

    // A quit request does not cut the frame short; the rest of the step still runs.
    if (backend_ && !backend_->PollInput(*this)) quitRequested_ = true;
    RunPhase(Phase::Input);
    // This is the only point in the frame where Start runs, so a component that goes live in a
    // later hook gets its Start, and its first Update, next frame.
    RunStarts();

    // Unspent time carries over. With a real frame of 0.1 s, a timeScale of 0.5 and a step of
    // 0.02, 0.05 s is added, two steps run and 0.01 s waits for the next frame.
    fixedAccumulator_ += clock_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= clock_.fixedDeltaTime) {
        fixedAccumulator_ -= clock_.fixedDeltaTime;
        RunHook(fixedUpdates_, kHookFixedUpdate);
        RunPhase(Phase::FixedStep);
        // Time stopped by a step (a pause, a round's end) stops the steps still owed.
        if (clock_.timeScale == 0) {
            fixedAccumulator_ = 0;
            break;
        }
        // A long frame catches up at most this far; the rest of the time is dropped.
        if (++steps == 10) {
            fixedAccumulator_ = 0;
            break;
        }
    }

    RunHook(updates_, kHookUpdate);
    scheduler_.Run(clock_);
    RunPhase(Phase::Animate);
    RunHook(lateUpdates_, kHookLateUpdate);
    RunPhase(Phase::Render);
    if (backend_) backend_->Render(*this);
    RunPhase(Phase::Deliver);
    // Comes after the last hook and phase, when none of the hook lists is being walked and memory
    // can be freed.
    ApplyDeferred();
}

void World::RunPhase(Phase phase) {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Run(phase, *this);
}

void World::RunStarts() {
    if (!joining_.empty()) {
        // New components enter the hook lists only here, never in the middle of a RunHook pass.
        // They join on first activation even if disabled since, because RunHook checks the live
        // state itself.
        for (Component* c : joining_) {
            if (c->destroyed_) continue;
            if (c->hooks_ & kHookUpdate) updates_.push_back(c);
            if (c->hooks_ & kHookFixedUpdate) fixedUpdates_.push_back(c);
            if (c->hooks_ & kHookLateUpdate) lateUpdates_.push_back(c);
        }
        joining_.clear();
        auto byOrder = [](const Component* a, const Component* b) {
            return RunsBefore(a->order_, b->order_, a->seq_, b->seq_);
        };
        std::stable_sort(updates_.begin(), updates_.end(), byOrder);
        std::stable_sort(fixedUpdates_.begin(), fixedUpdates_.end(), byOrder);
        std::stable_sort(lateUpdates_.begin(), lateUpdates_.end(), byOrder);
    }
    if (starts_.empty()) return;
    std::vector<Ref<Component>> starting;
    // The queue is swapped out so that a component made live by one of these Starts goes into a
    // fresh queue and waits for the next call.
    starting.swap(starts_);
    std::stable_sort(starting.begin(), starting.end(), [](const auto& a, const auto& b) {
        const Component* x = a.Get();
        const Component* y = b.Get();
        // References whose component is gone sort to the end, which keeps the ordering consistent
        // without reading a null pointer.
        if (!x || !y) return x != nullptr && y == nullptr;
        return RunsBefore(x->order_, y->order_, x->seq_, y->seq_);
    });
    for (const Ref<Component>& ref : starting) {
        Component* c = ref.Get();
        if (!c || c->destroyed_) continue;
        // Cleared even when the component is no longer live, so that enabling it again can queue
        // its Start anew.
        c->startQueued_ = false;
        if (c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
}

void World::RunHook(std::vector<Component*>& list, std::uint32_t hook) {
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Checked per component at its turn, so one that an earlier component disabled or
        // destroyed in this pass is already skipped.
        if (c->destroyed_ || !c->live_ || !c->started_) continue;
        switch (hook) {
            case kHookUpdate:
                c->Update();
                break;
            case kHookFixedUpdate:
                c->FixedUpdate();
                break;
            case kHookLateUpdate:
                c->LateUpdate();
                break;
            default:
                break;
        }
    }
}

void World::ListComponent(Component& c) {
    if (c.listed_) return;
    c.listed_ = true;
    // The sequence number is given once, at first activation, and breaks ties between equal
    // execution orders from then on.
    c.seq_ = nextSeq_++;
    if (c.hooks_ & (kHookUpdate | kHookFixedUpdate | kHookLateUpdate)) joining_.push_back(&c);
}

void World::Activate(Component& c) {
    if (c.destroyed_ || c.destroyRequested_) return;
    // Awake depends only on the object being active: a disabled component on an active object
    // still gets it, but no OnEnable or Start until it is enabled.
    if (!c.awoken_) {
        c.awoken_ = true;
        ListComponent(c);
        c.Awake();
    }
    // Tested after Awake because Awake may have disabled or destroyed the component or switched
    // its object off.
    if (c.enabled_ && !c.live_ && c.owner_->activeInHierarchy_ && !c.destroyed_) {
        c.live_ = true;
        c.OnEnable();
        // startQueued_ keeps a component that is switched off and on again before its Start from
        // being queued twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            starts_.push_back(Ref<Component>(c));
        }
    }
}

void World::Deactivate(Component& c) {
    // OnDisable runs only after a matching OnEnable. Clearing live_ before the hook makes a nested
    // call return here.
    if (!c.live_) return;
    c.live_ = false;
    c.OnDisable();
}

void World::OnComponentAdded(Component& component) {
    if (component.owner_->activeInHierarchy_) Activate(component);
}

void World::OnComponentEnabledChanged(Component& component) {
    if (component.enabled_) {
        if (component.owner_->activeInHierarchy_) Activate(component);
    } else {
        // Disabling a single component leaves its routines running; only deactivating its object
        // stops them, in OnActiveChanged.
        Deactivate(component);
    }
}

// Reads activeInHierarchy_ to choose between activating and deactivating, so the flags of the
// whole subtree must be up to date before the call.
void World::OnActiveChanged(GameObject& object, bool /*wasActiveInHierarchy*/) {
    std::vector<Component*> touched;
    ForEachObject(object, [&](GameObject& o) {
        for (const auto& c : o.components_) touched.push_back(c.get());
    });
    // Awake of a component never seen active runs in execution order, as in a scene load.
    std::stable_sort(touched.begin(), touched.end(),
                     [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    // A hook can lead to the object being freed, and the raw pointers in touched with it; the
    // guard then reads null and ends the loop.
    Ref<GameObject> guard(object);
    for (Component* c : touched) {
        if (!guard) break;
        if (c->owner_->activeInHierarchy_) {
            Activate(*c);
        } else {
            Deactivate(*c);
            scheduler_.StopAll(*c);
        }
    }
}

void World::GoLive(Scene& scene) {
    // Set before the hooks run, because Instantiate activates copies at once only in a live scene,
    // and an Awake below may create some.
    scene.live_ = true;
    std::vector<Component*> all;
    for (std::size_t i = 0; i < scene.roots_.size(); ++i) {
        ForEachObject(*scene.roots_[i], [&](GameObject& o) {
            for (const auto& c : o.components_) all.push_back(c.get());
        });
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    // Held as references because an Awake may remove components further down the list. Each
    // component gets Awake and OnEnable back to back, so one with a low order is enabled before a
    // later one has awoken.
    std::vector<Ref<Component>> refs(all.begin(), all.end());
    for (const Ref<Component>& ref : refs) {
        if (Component* c = ref.Get(); c && c->owner_->activeInHierarchy_) Activate(*c);
    }
}

void World::SendApplicationFocus(bool focused) {
    // The live components are collected first and checked again before the call, since a focus
    // handler may change the object tree or disable others.
    std::vector<Ref<Component>> live;
    for (Scene* scene : Scenes()) {
        for (const auto& root : scene->roots_) {
            ForEachObject(*root, [&](GameObject& o) {
                for (const auto& c : o.components_) {
                    if (c->live_) live.emplace_back(*c);
                }
            });
        }
    }
    for (const Ref<Component>& ref : live) {
        if (Component* c = ref.Get(); c && c->live_) c->OnApplicationFocus(focused);
    }
}

void World::LoadScene(std::string name, LoadSceneMode mode, std::function<void()> onFailed) {
    // Only queued here; ApplyDeferred performs it at the end of a frame, so the calling hook
    // finishes in its old scene.
    sceneOps_.push_back({SceneOp::Kind::Load, std::move(name), mode, std::move(onFailed)});
}

void World::UnloadScene(std::string name) {
    sceneOps_.push_back({SceneOp::Kind::Unload, std::move(name), LoadSceneMode::Additive, {}});
}

bool World::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    return ApplySceneLoad(loader_->Load(name), mode);
}

bool World::LoadSceneFile(const std::filesystem::path& file, LoadSceneMode mode) {
    return ApplySceneLoad(loader_->LoadFile(file, file.stem().string()), mode);
}

bool World::ApplySceneLoad(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    // The new scene is already built when the old ones are torn down, so a failed load leaves the
    // running scenes untouched.
    if (!scene) return false;
    if (mode == LoadSceneMode::Single) {
        // The persistent scene is not in scenes_ and survives. The order matters: hooks run while
        // the scenes exist, then the objects are freed, then the scenes themselves.
        for (auto& old : scenes_) DestroyScene(*old);
        ProcessDestroys();
        FreeDestroyed();
        scenes_.clear();
    }
    Scene& live = *scene;
    scenes_.push_back(std::move(scene));
    if (mode == LoadSceneMode::Single || !active_) active_ = &live;
    Log::Info("Scene loaded: " + live.name());
    // Listeners of sceneLoaded therefore see components that have had Awake and OnEnable but not
    // yet Start.
    GoLive(live);
    sceneLoaded.Raise(live);
    return true;
}

void World::DestroyScene(Scene& scene) {
    for (auto& root : scene.roots_) Destroy(*root);
    // Cleared at once, since the caller goes on to delete the scene and active_ would dangle.
    if (active_ == &scene) active_ = nullptr;
}

void World::ApplyDeferred() {
    ProcessDestroys();
    std::vector<SceneOp> ops;
    // While the hold callback returns true, requests stay queued for a later frame. The swap makes
    // requests added by the hooks or onFailed below wait for the next call.
    if (!sceneOps_.empty() && (!holdSceneChanges_ || !holdSceneChanges_())) ops.swap(sceneOps_);
    for (const SceneOp& op : ops) {
        if (op.kind == SceneOp::Kind::Load) {
            if (!ApplySceneLoad(loader_->Load(op.name), op.mode) && op.onFailed) op.onFailed();
        } else if (Scene* scene = GetScene(op.name); scene && scene != persistent_.get()) {
            DestroyScene(*scene);
            ProcessDestroys();
            FreeDestroyed();
            std::erase_if(scenes_, [&](const auto& s) { return s.get() == scene; });
            // When the active scene was unloaded, the most recently loaded one left takes its
            // place.
            if (!active_ && !scenes_.empty()) active_ = scenes_.back().get();
        }
    }
    ProcessDestroys();
    FreeDestroyed();
}

std::vector<Scene*> World::Scenes() const {
    // The persistent scene comes first, so it wins when a name or path matches in several scenes.
    std::vector<Scene*> out{persistent_.get()};
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene* World::GetScene(std::string_view name) const {
    for (Scene* s : Scenes()) {
        if (s->name() == name) return s;
    }
    return nullptr;
}

Scene* World::ActiveScene() const {
    return active_;
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Only whole trees can move between scenes, so passing a child takes its root and everything
    // under it along. No hooks run for the move.
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == persistent_.get() || !root->scene_) return;
    std::unique_ptr<GameObject> taken = root->scene_->TakeRoot(*root);
    if (!taken) return;
    ForEachObject(*taken, [&](GameObject& o) { o.scene_ = persistent_.get(); });
    persistent_->AddRoot(std::move(taken));
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    if (parent) {
        ref.scene_ = parent->scene_;
        ref.parent_ = parent;
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        // With no active scene, as before the first load, a parentless object goes to the
        // persistent scene.
        Scene* scene = active_ ? active_ : persistent_.get();
        ref.scene_ = scene;
        scene->AddRoot(std::move(object));
    }
    return ref;
}

void World::Destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    // Marks and queues only; the object stays in its tree until ProcessDestroys. The mark makes
    // repeated requests harmless and keeps Activate from waking a component that is itself marked.
    object.destroyRequested_ = true;
    destroyObjects_.push_back(Ref<GameObject>(object));
}

void World::Destroy(Component& component) {
    if (component.destroyRequested_ || component.destroyed_) return;
    component.destroyRequested_ = true;
    destroyComponents_.push_back(Ref<Component>(component));
}

void World::DestroyNow(GameObject& object) {
    std::vector<Component*> all;
    ForEachObject(object, [&](GameObject& o) {
        o.destroyRequested_ = true;
        for (const auto& c : o.components_) all.push_back(c.get());
    });
    // Two passes: every component of the subtree is disabled before the first OnDestroy, so an
    // OnDestroy never meets a sibling that still counts as live.
    for (Component* c : all) {
        if (c->destroyed_) continue;
        c->destroyRequested_ = true;
        Deactivate(*c);
    }
    for (Component* c : all) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        // A component that never awoke gets no OnDestroy, which keeps the two hooks paired.
        if (c->awoken_) c->OnDestroy();
    }
    std::unique_ptr<GameObject> taken;
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& c) { return c.get() == &object; });
        if (it != siblings.end()) {
            taken = std::move(*it);
            siblings.erase(it);
        }
    } else if (object.scene_) {
        taken = object.scene_->TakeRoot(object);
    }
    // Ownership moves to the graveyard instead of ending here, because updates_ and the other
    // lists still hold raw pointers to these components.
    if (taken) graveyard_.push_back(std::move(taken));
}

void World::ProcessDestroys() {
    // Repeats until both queues are empty, since an OnDestroy may request further destruction. A
    // child queued along with its parent is reached twice, but its components are already marked
    // and run no hook again.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(destroyComponents_);
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c || c->destroyed_) continue;
            Deactivate(*c);
            c->destroyed_ = true;
            if (c->awoken_) c->OnDestroy();
            auto& list = c->owner_->components_;
            auto it =
                std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                componentGraveyard_.push_back(std::move(*it));
                list.erase(it);
            }
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyObjects_);
        for (const Ref<GameObject>& ref : objects) {
            if (GameObject* o = ref.Get()) DestroyNow(*o);
        }
    }
}

void World::FreeDestroyed() {
    if (graveyard_.empty() && componentGraveyard_.empty()) return;
    auto gone = [](const Component* c) { return c->destroyed_; };
    // The lists must be purged before the graveyards are cleared, as the test reads destroyed_
    // from the components themselves.
    std::erase_if(updates_, gone);
    std::erase_if(fixedUpdates_, gone);
    std::erase_if(lateUpdates_, gone);
    std::erase_if(joining_, gone);
    // Freed here; every Ref to them reads null from now on.
    graveyard_.clear();
    componentGraveyard_.clear();
}

GameObject* World::Find(std::string_view path) const {
    const auto slash = path.find('/');
    // For "Level/Door", a scene named Level is searched for "Door" first; if that finds nothing,
    // the whole text is tried as an object path in every scene.
    if (slash != std::string_view::npos) {
        if (Scene* scene = GetScene(path.substr(0, slash))) {
            if (GameObject* found = scene->Find(path.substr(slash + 1))) return found;
        }
    }
    for (Scene* scene : Scenes()) {
        if (GameObject* found = scene->Find(path)) return found;
    }
    return nullptr;
}

namespace {

struct Remap : RefVisitor {
    std::map<ObjectHandle*, std::shared_ptr<ObjectHandle>> handles;
    void Visit(RefBase& ref) override {
        auto it = handles.find(ref.Handle().get());
        // A link to something outside the copied subtree has no entry and keeps pointing at the
        // original target.
        if (it != handles.end()) ref.SetHandle(it->second);
    }
};

}  // namespace

// Works in three stages: copy the tree and note which handle replaces which, redirect the links
// inside the copy, then attach it to its scene and activate it. Returns null if a component cannot
// be cloned.
GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    Remap remap;
    std::vector<Component*> clones;
    bool ok = true;
    struct Cloner {
        static std::unique_ptr<GameObject> Clone(World& w, const GameObject& src, Remap& remap,
                                                 std::vector<Component*>& clones, bool& ok) {
            auto copy = std::make_unique<GameObject>(w, src.name);
            copy->tag = src.tag;
            copy->activeSelf_ = src.activeSelf_;
            copy->transform.localPosition = src.transform.localPosition;
            copy->transform.localRotation = src.transform.localRotation;
            copy->transform.localScale = src.transform.localScale;
            // Recorded for objects and components alike, since a link may name either.
            remap.handles[src.Handle().get()] = copy->Handle();
            for (const auto& c : src.components_) {
                if (c->destroyed_) continue;
                if (!c->type_ || !c->type_->clone) {
                    Log::Error("Instantiate: component " +
                               (c->type_ ? c->type_->name : std::string("(unregistered)")) +
                               " of \"" + src.Path() + "\" cannot be cloned");
                    ok = false;
                    return copy;
                }
                std::unique_ptr<Component> cc = c->type_->clone(*c);
                cc->type_ = c->type_;
                remap.handles[c->Handle().get()] = cc->Handle();
                clones.push_back(cc.get());
                copy->components_.push_back(std::move(cc));
                Component& added = *copy->components_.back();
                added.owner_ = copy.get();
                added.hooks_ = c->hooks_;
                added.order_ = c->order_;
            }
            for (const auto& child : src.children_) {
                // Children already marked for destruction are left out, or the copy would keep
                // what the original is about to lose.
                if (child->destroyRequested_) continue;
                auto cc = Clone(w, *child, remap, clones, ok);
                cc->parent_ = copy.get();
                copy->children_.push_back(std::move(cc));
                if (!ok) return copy;
            }
            return copy;
        }
    };
    std::unique_ptr<GameObject> copy = Cloner::Clone(*this, original, remap, clones, ok);
    // Nothing has been attached yet, so the partial copy is simply released and the scene stays as
    // it was.
    if (!ok) return nullptr;
    // Done only after the whole tree is cloned, because a link may point to an object that comes
    // later in it. Only the fields listed by the component's type are visited.
    for (Component* c : clones) {
        for (const FieldInfo& f : *c->type_->fields) f.visit(c->type_->cast(*c), remap);
    }
    GameObject& ref = *copy;
    // The copy goes to the parent's scene, else the original's, else the active one, and finally
    // the persistent one.
    Scene* scene = parent ? parent->scene_ : original.scene_;
    if (!scene) scene = active_ ? active_ : persistent_.get();
    ref.parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(copy));
    } else {
        scene->AddRoot(std::move(copy));
    }
    const bool parentActive = parent ? parent->activeInHierarchy_ : true;
    ForEachObject(ref, [&](GameObject& o) {
        // Parents come first, so each child reads a finished flag: below a child whose activeSelf_
        // is false, everything becomes inactive even under an active root.
        o.scene_ = scene;
        o.activeInHierarchy_ =
            o.activeSelf_ && (o.parent_ ? o.parent_->activeInHierarchy_ : parentActive);
    });
    // In a live scene Awake and OnEnable run before this returns, while Start waits for RunStarts.
    // In a scene still being built, GoLive activates the copy later.
    if (scene->isLive() && ref.activeInHierarchy_) OnActiveChanged(ref, false);
    return &ref;
}

}  // namespace engine
