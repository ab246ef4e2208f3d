// Built only for the web; see WebPage.h.
#ifdef __EMSCRIPTEN__

#include "app/WebPage.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/World.h"
#include "platform/store/SaveStatus.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

// The page's side, in web/shell.html.
EM_JS(int, koocheh_flush, (), { return Module.koochehFlush ? Module.koochehFlush() : 0; });
EM_JS(int, koocheh_content_arriving, (), { return Module.koochehContentArriving ? 1 : 0; });
EM_JS(void, koocheh_first_frame, (), {
    if (Module.koochehFirstFrameDrawn) Module.koochehFirstFrameDrawn();
});
EM_JS(void, koocheh_outcome, (int ok, const char* error), {
    if (Module.koochehOutcome) Module.koochehOutcome(ok, UTF8ToString(error));
});

namespace web {
namespace {

// A frame longer than this (a background tab, a debugger) is played as this long.
constexpr float kLongestFrame = 0.25f;

bool flushWanted = false;

void CommitSeen() {
    flushWanted = true;
}

// One flush at a time; writes committed during a flush are taken by the next one.
void FlushIfWanted() {
    if (!flushWanted) return;
    if (koocheh_flush()) flushWanted = false;
}

struct Frames {
    engine::World* world = nullptr;
    double last = 0;
    bool drawn = false;
    std::function<void()> afterFirst;
};

Frames frames;

void Frame(void* arg) {
    Frames& f = *static_cast<Frames*>(arg);
    if (f.drawn && f.afterFirst) {
        const std::function<void()> work = std::move(f.afterFirst);
        f.afterFirst = nullptr;
        work();
    }
    const double now = emscripten_get_now();
    // The first frame shows the first scene as it starts (the page's time before it is no
    // play time), as a window's first frame does.
    const float seconds = f.drawn ? static_cast<float>((now - f.last) / 1000.0) : 0;
    f.last = now;
    f.world->Step(std::clamp(seconds, 0.0f, kLongestFrame));
    if (!f.drawn) {
        f.drawn = true;
        koocheh_first_frame();
    }
    FlushIfWanted();
}

}  // namespace

void KeepSavedStateInBrowser() {
    store::SaveStatus::SetCommitListener(CommitSeen);
    // The store may have just written its key file and schema.
    flushWanted = true;
    FlushIfWanted();
}

bool ContentArriving() {
    return koocheh_content_arriving() != 0;
}

void AfterFirstFrame(std::function<void()> work) {
    frames.afterFirst = std::move(work);
}

bool StartingUp() {
    return frames.afterFirst != nullptr;
}

void ReportOutcome(bool ok, const std::string& error) {
    koocheh_outcome(ok ? 1 : 0, error.c_str());
}

void RunFrames(engine::World& world) {
    frames.world = &world;
    frames.last = emscripten_get_now();
    // The browser calls Frame once per display refresh; the game paces itself by frame time.
    emscripten_set_main_loop_arg(Frame, &frames, 0, true);
    __builtin_unreachable();
}

}  // namespace web

// For tests that play the page as a player would (tests/web/phone_test.py): an object of the
// loaded scenes by path, as {"active", "rect": [x, y, w, h] on the 1920x1080 canvas with its
// origin bottom-left, "position": its world position, "text"}, or null. The page reads it through
// Module.ccall.
extern "C" EMSCRIPTEN_KEEPALIVE const char* koocheh_object(const char* path) {
    static std::string reply;
    nlohmann::json j = nullptr;
    const engine::GameObject* o = web::frames.world ? web::frames.world->Find(path) : nullptr;
    if (o) {
        const engine::Rect r = engine::UiLayout::RectOf(*o);
        const engine::Vec2 at = o->transform.position();
        j = {{"active", o->activeInHierarchy()},
             {"rect", {r.x, r.y, r.width, r.height}},
             {"position", {at.x, at.y}}};
        if (const auto* text = o->GetComponent<engine::Text>()) j["text"] = text->text;
    }
    reply = j.dump();
    return reply.c_str();
}

#endif  // __EMSCRIPTEN__
