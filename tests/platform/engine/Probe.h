#pragma once

#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/World.h"

// A component that writes down every lifecycle hook it receives, as "label.Hook".
class Probe : public engine::Component {
public:
    std::string label;
    static inline std::vector<std::string> calls;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping(int n) { Note("Ping" + std::to_string(n)); }

    std::function<void(Probe&)> onUpdate;

    static void Describe(engine::Fields<Probe>& f) {
        f.Field("label", &Probe::label).Action("Ping", &Probe::Ping);
    }

private:
    void Note(const std::string& hook) { calls.push_back(label + "." + hook); }
};

// Same, but runs before every default-ordered component.
class EarlyProbe : public Probe {
public:
    static void Describe(engine::Fields<EarlyProbe>& f) {
        f.Field("label", &Probe::label).Order(-100);
    }
};

// A component with no per-frame hook at all.
class Idle : public engine::Component {};

inline void RegisterProbes() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<Probe>("Probe");
    r.Register<EarlyProbe>("EarlyProbe");
    r.Register<Idle>("Idle");
    Probe::calls.clear();
}

// The calls noted since the last clear, then clears them.
inline std::vector<std::string> TakeCalls() {
    std::vector<std::string> out;
    out.swap(Probe::calls);
    return out;
}
