/*
 * Reads an automation script into a list of commands and plays it against the game frame by frame.
 * Parse checks each line against a syntax table and number ranges before anything runs, so Session
 * can read the arguments back without checking them again. Session queues input on the
 * DrivenBackend, which applies it at the start of the next frame, so each queued input is followed
 * by a Step. The run ends at the first command that returns false: a failure, the quit command, or
 * a world that asked to quit. The Outcome that Session fills tells these apart.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/DrivenBackend.h"
#include "core/Scenes.h"
#include "dialogue/ConversationSystem.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiInputSystem.h"
#include "platform/ui/UiLayout.h"

namespace {

// What each command takes: its leading words, and whether the rest of the line is free text.
struct Syntax {
    std::string_view name;
    // Words that must follow the name; each becomes one argument and may not start with '#'.
    int words;
    // When set, what is left of the line becomes one more argument, so a command has `words` + 1
    // of them. That last one may be empty.
    bool text;
    std::string_view usage;
};

// Execute reads arguments by index without a bounds check and relies on the counts here:
// expect-pref, with 2 words and text, has a[0] to a[2]. A changed count or a new row needs the
// matching change in Execute.
constexpr Syntax kSyntax[] = {
    {"wait", 1, false, "wait SECONDS"},
    {"frames", 1, false, "frames N"},
    {"tap", 1, false, "tap PATH"},
    {"expect-covered", 1, false, "expect-covered PATH"},
    {"press", 1, false, "press PATH"},
    {"release", 1, false, "release PATH"},
    {"key", 2, false, "key NAME down|up"},
    {"hold", 2, false, "hold PATH SECONDS"},
    {"hold-key", 2, false, "hold-key NAME SECONDS"},
    {"expect-x", 3, false, "expect-x PATH X TOLERANCE"},
    {"expect-position", 4, false, "expect-position PATH X Y TOLERANCE"},
    {"expect-camera", 3, false, "expect-camera X Y TOLERANCE"},
    {"expect-scene", 1, false, "expect-scene NAME"},
    {"expect-text", 1, true, "expect-text PATH TEXT"},
    {"expect-shaped", 1, true, "expect-shaped PATH TEXT"},
    {"expect-active", 2, false, "expect-active PATH true|false"},
    {"expect-log", 0, true, "expect-log TEXT"},
    {"expect-pref", 2, true, "expect-pref plain|protected KEY VALUE"},
    {"set-pref", 3, false, "set-pref plain|protected KEY INTEGER"},
    {"expect-mixer", 2, false, "expect-mixer PARAM DB"},
    {"screenshot", 0, true, "screenshot FILE"},
    {"tap-on", 1, false, "tap-on PATH"},
    {"tap-anywhere", 0, false, "tap-anywhere"},
    {"wait-until-idle", 1, false, "wait-until-idle MAXSECONDS"},
    {"play-conversation", 1, false, "play-conversation ASSET"},
    {"set-fields", 2, true, "set-fields PATH COMPONENT JSON"},
    {"scene-folder", 0, true, "scene-folder FOLDER"},
    {"quit", 0, false, "quit"},
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view SkipSpace(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    return s;
}

// The next word of `s`, which is advanced past it.
std::string_view NextWord(std::string_view& s) {
    // From "tap  Menu/Play" this takes "tap" and leaves the blanks before the path for the next
    // call. At the end of the line it returns an empty word, which Parse reads as a missing
    // argument.
    s = SkipSpace(s);
    std::size_t n = 0;
    while (n < s.size() && !IsSpace(s[n])) ++n;
    const std::string_view word = s.substr(0, n);
    s.remove_prefix(n);
    return word;
}

// Succeeds only if the whole text is a number that fits T, so the type sets the range: 3000000000
// is refused for a std::int32_t.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(const std::string& text, double& out) {
    std::istringstream in(text);
    // The classic locale fixes the decimal point as a dot, whatever locale the program runs in.
    in.imbue(std::locale::classic());
    in >> out;
    // Reaching the end of the text is what rules out trailing characters: "1.5s" stops at the s
    // and fails. Infinities and NaN are refused, since later comparisons and rounding need a
    // finite number.
    return !in.fail() && in.eof() && std::isfinite(out);
}

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// For messages only: the coordinates are rounded to whole units, and a text too long for the
// buffer is cut short.
std::string FormatPoint(engine::Vec2 p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.0f, %.0f)", p.x, p.y);
    return buffer;
}

// Integer and string readings of a key; each is empty unless the key holds that type.
std::optional<std::int32_t> StoredInt(store::KeyValueStore& s, const std::string& key) {
    // Asks twice with different fallbacks. A stored 7 comes back as 7 both times, and a stored 0
    // as 0 both times; without a stored integer the answers are 0 and 1, and the difference gives
    // the empty result.
    const std::int32_t a = s.GetInt(key, 0);
    return a == s.GetInt(key, 1) ? std::optional(a) : std::nullopt;
}

std::optional<std::string> StoredString(store::KeyValueStore& s, const std::string& key) {
    // The same double question with two different fallback strings. Even a stored string equal to
    // one of them is recognised, because it comes back for both questions.
    std::string a = s.GetString(key, "\x01");
    return a == s.GetString(key, "\x02") ? std::optional(std::move(a)) : std::nullopt;
}

// One run of one script. It holds references to the world, the backend and the script's name, so
// all three have to outlive it. Its bool methods return true to carry on and false to end the run;
// a failure is recorded through Fail first, while a quit leaves `ok` alone.
class Session {
public:
    Session(engine::World& world, DrivenBackend& backend, const std::string& script, bool realTime)
        : world_(world), backend_(backend), script_(script), realTime_(realTime) {}

    ScriptRunner::Outcome outcome;

    bool Execute(const ScriptRunner::Command& c) {
        // Kept so that Fail can name the line, which is why it is set before any command is tried.
        command_ = &c;
        const std::string& n = c.name;
        const auto& a = c.args;
        if (n == "wait") {
            double seconds = 0;
            ParseFloat(a[0], seconds);
            // Rounds to the nearest whole frame. A wait that rounds to 0 frames steps nothing and
            // succeeds.
            return Step(std::lround(seconds / ScriptRunner::kFrame));
        }
        if (n == "frames") {
            long frames = 0;
            ParseNumber(a[0], frames);
            return Step(frames);
        }
        // The press and the release need a frame between them: DrivenBackend keeps one pending
        // pointer state, so a release queued before the step would replace the press. The chain
        // stops at the first part that fails, and the centre is worked out again for the release
        // in case the widget moved.
        if (n == "tap") return Pointer(a[0], true) && Step(1) && Release(a[0]) && Step(1);
        if (n == "expect-covered") return ExpectCovered(a[0]);
        // Leaves the pointer down over the following commands, until a release.
        if (n == "press") return Pointer(a[0], true) && Step(1);
        if (n == "release") return Release(a[0]) && Step(1);
        if (n == "key") {
            // Parse let through only "down" and "up", so anything but "down" means up.
            backend_.QueueKey(a[0], a[1] == "down");
            return Step(1);
        }
        if (n == "hold")
            return Pointer(a[0], true) && Step(Frames(a[1])) && Release(a[0]) && Step(1);
        if (n == "hold-key") {
            backend_.QueueKey(a[0], true);
            // If the world asks to quit during the hold, the run ends here with the key still
            // down.
            if (!Step(Frames(a[1]))) return false;
            backend_.QueueKey(a[0], false);
            return Step(1);
        }
        // Without a y, only the horizontal position is compared.
        if (n == "expect-x") return ExpectPosition(a[0], a[1], std::nullopt, a[2]);
        if (n == "expect-position") return ExpectPosition(a[0], a[1], a[2], a[3]);
        if (n == "expect-camera") return ExpectCamera(a[0], a[1], a[2]);
        if (n == "expect-scene") return ExpectScene(a[0]);
        if (n == "expect-text") return ExpectText(a[0], a[1], false);
        if (n == "expect-shaped") return ExpectText(a[0], a[1], true);
        if (n == "expect-active") return ExpectActive(a[0], a[1] == "true");
        if (n == "expect-log") {
            if (engine::Log::Contains(a[0])) return true;
            return Fail("no log line contains " + Quote(a[0]));
        }
        if (n == "expect-pref") return ExpectPref(a[0], a[1], a[2]);
        if (n == "set-pref") return SetPref(a[0], a[1], a[2]);
        if (n == "expect-mixer") return ExpectMixer(a[0], a[1]);
        if (n == "screenshot") {
            // The path is used as written, while scene-folder below resolves its folder against
            // the script's own.
            if (backend_.Screenshot(world_, a[0])) return true;
            return Fail("the screenshot could not be written (see the log)");
        }
        if (n == "tap-anywhere") return TapAnywhere();
        if (n == "tap-on") return TapOn(a[0]);
        if (n == "wait-until-idle") return WaitUntilIdle(a[0]);
        if (n == "play-conversation") return PlayConversation(a[0]);
        if (n == "set-fields") return SetFields(a[0], a[1], a[2]);
        if (n == "scene-folder") {
            // Relative to the script's folder, not the working directory: "scenes" in
            // tests/e2e/walk.txt means tests/e2e/scenes. An absolute folder replaces the script's
            // path altogether.
            world_.loader().AddSceneFolder(std::filesystem::path(script_).parent_path() / a[0]);
            return true;
        }
        if (n == "quit") {
            // Ends the run by returning false as a failure does, but `ok` is left alone; the flag
            // marks the end as intended.
            outcome.quit = true;
            return false;
        }
        // Parse refuses names outside kSyntax, so this is reached only by a row there that has no
        // branch above.
        return Fail("unknown command");
    }

private:
    // Always returns false, so a caller can write "return Fail(...)". The message has the form
    // "script:12: tap Menu/Play: reason", with the script's line number. A second call would
    // overwrite the first reason, so callers return as soon as one is recorded.
    bool Fail(const std::string& what) {
        outcome.ok = false;
        outcome.error =
            script_ + ":" + std::to_string(command_->line) + ": " + command_->source + ": " + what;
        return false;
    }

    // Returns false once the world has asked to quit, without recording a failure; the frame in
    // which it asked is counted. With 0 frames it returns true without looking.
    bool Step(long frames) {
        for (long i = 0; i < frames; ++i) {
            if (realTime_) Pace();
            world_.Step(ScriptRunner::kFrame);
            ++outcome.frames;
            if (world_.QuitRequested()) return false;
        }
        return true;
    }

    // One frame's length of real time since the last: what the network answers meanwhile
    // arrives in as many frames as it would for a player.
    void Pace() {
        using Clock = std::chrono::steady_clock;
        // The clock counts in whole ticks, so a frame length in float seconds has to be converted
        // explicitly.
        const auto frame = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<float>(ScriptRunner::kFrame));
        const auto now = Clock::now();
        // Keeps a steady beat but does not make up lost time. With a frame of 20 ms and the last
        // one due at 100, the next is due at 120 if it is now 105; if it is already 150, it runs
        // at once and the beat restarts from there. The first frame starts the same way, from a
        // due time of zero.
        nextFrame_ = std::max(nextFrame_ + frame, now);
        std::this_thread::sleep_until(nextFrame_);
    }

    // A null result means the failure is already recorded, so callers just return false and leave
    // the message as it is.
    engine::GameObject* Object(const std::string& path) {
        engine::GameObject* o = world_.Find(path);
        if (!o) Fail("no object at " + path);
        return o;
    }

    // Where the player sees the object, moved by its animation.
    static engine::Vec2 Centre(const engine::GameObject& o) {
        const engine::Rect r = engine::UiLayout::DrawnRectOf(o);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // Pointer positions are in canvas coordinates, and Centre gives those only for a screen-space
    // canvas. An object drawn in the world is reached with TapOn, which goes through the camera.
    bool OnScreen(const engine::GameObject& o) {
        const engine::Canvas* canvas = engine::UiLayout::CanvasOf(o);
        if (canvas && canvas->renderMode == engine::Canvas::RenderMode::ScreenSpace) return true;
        return Fail("not on a screen-space canvas");
    }

    // Pointer to the widget's centre, going down; fails unless routing would reach it there.
    bool Pointer(const std::string& path, bool held) {
        engine::GameObject* o = Object(path);
        if (!o || !OnScreen(*o)) return false;
        engine::Selectable* widget = o->GetComponent<engine::Selectable>();
        if (!widget) return Fail("no button or toggle at " + path);
        if (!o->activeInHierarchy()) return Fail(path + " is not active");
        const engine::Vec2 at = Centre(*o);
        // Asks the input system which widget it would pick at this point, so that a script cannot
        // press a button which a player would find covered.
        engine::Selectable* reached = engine::UiInputSystem::WidgetAt(world_, at);
        if (reached != widget) {
            return Fail(path + " does not take input at " + FormatPoint(at) + ": " +
                        (reached ? "the pointer reaches " + reached->gameObject().Path()
                                 : std::string("nothing that takes input is on top there")));
        }
        // Only queued: the game sees it when the caller steps the next frame.
        backend_.QueuePointer(at, held);
        return true;
    }

    // The widget is there and shown, but a tap at its centre would not reach it (a modal box,
    // an overlay over it).
    bool ExpectCovered(const std::string& path) {
        engine::GameObject* o = Object(path);
        if (!o || !OnScreen(*o)) return false;
        engine::Selectable* widget = o->GetComponent<engine::Selectable>();
        if (!widget) return Fail("no button or toggle at " + path);
        if (!o->activeInHierarchy()) return Fail(path + " is not active");
        const engine::Vec2 at = Centre(*o);
        // Passes when another widget is reached and also when none is. A missing or inactive
        // widget has failed above, so it does not count as covered.
        if (engine::UiInputSystem::WidgetAt(world_, at) == widget)
            return Fail(path + " takes input at " + FormatPoint(at));
        return true;
    }

    // Unlike Pointer, this does not ask what lies on top or whether the widget is active, since
    // the press may have opened something over it or hidden it.
    bool Release(const std::string& path) {
        engine::GameObject* o = Object(path);
        if (!o || !OnScreen(*o)) return false;
        // Reads the input state as of the last frame, so a press must have been stepped before it
        // can be released.
        if (!engine::Input::pointerHeld()) return Fail("the pointer is not down");
        backend_.QueuePointer(Centre(*o), false);
        return true;
    }

    bool ExpectScene(const std::string& name) {
        const engine::Scene* active = world_.ActiveScene();
        const std::string activeName = active ? active->name() : std::string("(none)");
        const std::string current = Scenes::GetSceneName(Scenes::CurrentScene());
        // A name listed in SceneEnum has to agree with both the world and Scenes. Any other name,
        // such as a scene made for a test, is compared with the world alone.
        bool listed = false;
        for (std::string_view s : engine::EnumNames<SceneEnum>::names) listed = listed || s == name;
        if (activeName == name && (!listed || current == name)) return true;
        return Fail("active scene is " + Quote(activeName) + ", current scene " + Quote(current));
    }

    // The text a label was given (reading order), or with `shaped` the form it draws.
    bool ExpectText(const std::string& path, const std::string& text, bool shaped) {
        engine::GameObject* o = Object(path);
        if (!o) return false;
        const engine::Text* label = o->GetComponent<engine::Text>();
        if (!label) return Fail("no Text at " + path);
        // "\n" in the script stands for a line break, as koocheh-shape writes one.
        std::string expected = text;
        // Each two-character mark is replaced by one break, and the search goes on right after it:
        // "Hi\nAli" becomes two lines.
        for (std::size_t at = expected.find("\\n"); at != std::string::npos;
             at = expected.find("\\n", at + 1))
            expected.replace(at, 2, "\n");
        const std::string& has = shaped ? label->Shown() : label->text;
        // The match is exact. Parse drops blanks only before the text, so blanks at the end of the
        // script line count.
        if (has == expected) return true;
        return Fail(std::string(shaped ? "the label draws " : "the text reads ") + Quote(has));
    }

    bool ExpectActive(const std::string& path, bool active) {
        engine::GameObject* o = Object(path);
        if (!o) return false;
        if (o->activeInHierarchy() == active) return true;
        return Fail(std::string("the object is ") + (active ? "not active" : "active"));
    }

    bool ExpectPref(const std::string& which, const std::string& key, const std::string& value) {
        store::KeyValueStore& s =
            which == "plain" ? store::Preferences::Plain() : store::Preferences::Protected();
        // Asked first so that a missing key gets its own message instead of looking like a value
        // of the wrong type.
        if (!s.HasKey(key)) return Fail(key + " is not stored");
        std::int32_t number = 0;
        const auto storedInt = StoredInt(s, key);
        // The value in the script has no type, so both readings are tried: "7" matches a stored
        // integer 7 and, further down, a stored string "7". A value that is no number can match
        // only as a string.
        if (storedInt && ParseNumber(value, number) && *storedInt == number) return true;
        const auto storedString = StoredString(s, key);
        if (storedString && *storedString == value) return true;
        if (storedInt) return Fail("stored integer is " + std::to_string(*storedInt));
        if (storedString) return Fail("stored string is " + Quote(*storedString));
        return Fail(key + " holds neither an integer nor a string");
    }

    bool SetPref(const std::string& which, const std::string& key, const std::string& value) {
        store::KeyValueStore& s =
            which == "plain" ? store::Preferences::Plain() : store::Preferences::Protected();
        std::int32_t number = 0;
        ParseNumber(value, number);  // checked when the script was read
        s.SetInt(key, number);
        return true;
    }

    bool ExpectMixer(const std::string& parameter, const std::string& dbText) {
        double expected = 0;
        ParseFloat(dbText, expected);
        float db = 0;
        if (!engine::AudioMixer::GetFloat(parameter, db))
            return Fail("the mixer has no parameter " + Quote(parameter));
        // The mixer holds a float and the script's number is read as a double, so a value such as
        // -20.3 differs slightly between them; the margin absorbs that.
        if (std::fabs(db - expected) <= 0.01) return true;
        char seen[32];
        std::snprintf(seen, sizeof seen, "%g", db);
        return Fail(std::string("the parameter is ") + seen + " dB");
    }

    // At least one frame: a hold always has a down and an up frame apart.
    static long Frames(const std::string& secondsText) {
        double seconds = 0;
        ParseFloat(secondsText, seconds);
        // A hold of 0 seconds rounds to 0 frames; without the minimum, a pointer's release would
        // replace the press still waiting in the backend.
        return std::max(1L, std::lround(seconds / ScriptRunner::kFrame));
    }

    // The bounds are inclusive: x 10 with tolerance 0.5 accepts 9.5 to 10.5. An empty y is not
    // compared, though the failure message still shows both coordinates.
    bool Near(engine::Vec2 seen, double x, std::optional<double> y, double tolerance,
              const std::string& what) {
        const bool ok =
            std::fabs(seen.x - x) <= tolerance && (!y || std::fabs(seen.y - *y) <= tolerance);
        if (ok) return true;
        // Only the numbers go through the fixed buffer; `what` may be a path of any length and is
        // joined as a string.
        char text[96];
        std::snprintf(text, sizeof text, " is at (%.3f, %.3f)", seen.x, seen.y);
        return Fail(what + text);
    }

    bool ExpectPosition(const std::string& path, const std::string& x, std::optional<std::string> y,
                        const std::string& tolerance) {
        engine::GameObject* o = Object(path);
        if (!o) return false;
        double vx = 0, vy = 0, tol = 0;
        ParseFloat(x, vx);
        ParseFloat(tolerance, tol);
        if (y) ParseFloat(*y, vy);
        return Near(o->transform.position(), vx, y ? std::optional(vy) : std::nullopt, tol, path);
    }

    bool ExpectCamera(const std::string& x, const std::string& y, const std::string& tolerance) {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return Fail("no camera is enabled");
        double vx = 0, vy = 0, tol = 0;
        ParseFloat(x, vx);
        ParseFloat(y, vy);
        ParseFloat(tolerance, tol);
        return Near(camera->transform().position(), vx, vy, tol, "the main camera");
    }

    // Conversations: a tap wherever the pointer lands (the dialogue overlay takes it), waiting
    // until the line on show waits for the player, and starting one by its asset path.
    bool TapAnywhere() {
        // The middle of the canvas at its reference size. No widget is looked up, so whatever lies
        // there gets the tap.
        const engine::Vec2 centre{engine::Canvas::kReferenceWidth / 2,
                                  engine::Canvas::kReferenceHeight / 2};
        backend_.QueuePointer(centre, true);
        if (!Step(1)) return false;
        backend_.QueuePointer(centre, false);
        return Step(1);
    }

    // Taps an object drawn by sprites in the world: it takes the box around the sprites of the
    // object and its children, and sends the box's centre through the main camera to a pointer
    // position. Unlike Pointer, it does not check what would receive the tap.
    bool TapOn(const std::string& path) {
        engine::GameObject* o = Object(path);
        if (!o) return false;
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return Fail("no camera draws " + path);
        std::optional<engine::Rect> drawn;
        for (const auto* sprite : o->GetComponentsInChildren<engine::SpriteRenderer>()) {
            // A disabled sprite is left out, since its box would pull the centre away from what is
            // visible.
            if (!sprite->enabled()) continue;
            const engine::Rect r = sprite->WorldBounds();
            // The first box is taken as it is; joining it to an empty one at the origin would
            // stretch the result to there.
            if (!drawn) {
                drawn = r;
                continue;
            }
            // The smallest box holding both. With x from 0 to 2 and from 5 to 6, the left edge is
            // 0, the width max(2, 6) - 0 = 6 and the centre 3, which may lie in a gap between the
            // sprites.
            const float x0 = std::min(drawn->x, r.x), y0 = std::min(drawn->y, r.y);
            drawn = engine::Rect{x0, y0, std::max(drawn->x + drawn->width, r.x + r.width) - x0,
                                 std::max(drawn->y + drawn->height, r.y + r.height) - y0};
        }
        if (!drawn) return Fail(path + " draws nothing");
        const engine::Vec2 at =
            camera->WorldToScreen({drawn->x + drawn->width / 2, drawn->y + drawn->height / 2});
        // Judged by the centre alone: an object partly in view still fails when its centre is
        // outside.
        if (at.x < 0 || at.y < 0 || at.x > engine::Canvas::kReferenceWidth ||
            at.y > engine::Canvas::kReferenceHeight)
            return Fail(path + " is drawn off the screen, at " + FormatPoint(at));
        backend_.QueuePointer(at, true);
        // Steps before the release for the same reason as tap: one pending pointer state would
        // hide the other.
        if (!Step(1)) return false;
        backend_.QueuePointer(at, false);
        return Step(1);
    }

    bool WaitUntilIdle(const std::string& maxText) {
        double most = 0;
        ParseFloat(maxText, most);
        const long frames = std::lround(most / ScriptRunner::kFrame);
        // Looks once more than it steps, so the state after the last frame counts too: a limit of
        // 3 frames gives up to 4 looks and 3 steps, and a limit of 0 gives a single look.
        for (long i = 0; i <= frames; ++i) {
            // Fetched again on each turn, because a step may load another scene. Having no
            // conversation system counts as idle.
            const auto* system = Conversation::ConversationSystem::Instance();
            if (!system || system->WaitsForPlayer()) return true;
            if (i < frames && !Step(1)) return false;
        }
        return Fail("the conversation still runs without waiting for a tap");
    }

    bool PlayConversation(const std::string& asset) {
        auto* system = Conversation::ConversationSystem::Instance();
        if (!system) return Fail("no ConversationSystem is loaded");
        // Returns once the conversation has started and does not wait for its end. The callback
        // captures nothing, so it may run after this command or even this Session is over; the
        // line it logs can be tested with expect-log.
        if (!system->PlayConversationAsset(asset, [](bool done) {
                engine::Log::Info(std::string("Script: the conversation called back ") +
                                  (done ? "true" : "false"));
            }))
            return Fail("the conversation did not start (see the log)");
        return true;
    }

    bool SetFields(const std::string& path, const std::string& type, const std::string& json) {
        engine::GameObject* o = Object(path);
        if (!o) return false;
        engine::Component* component = o->GetComponent(type);
        if (!component) return Fail("no " + type + " at " + path);
        engine::JsonProblem problem;
        // Parse has already accepted this text as a JSON object, but a Command keeps only strings,
        // so it is parsed again here.
        const std::optional<nlohmann::json> fields = engine::ParseJson(json, problem);
        std::string error;
        if (fields && world_.loader().ReadInto(*component, *fields, "the fields", error))
            return true;
        return Fail(error);
    }

    engine::World& world_;
    DrivenBackend& backend_;
    const std::string& script_;
    // Null until the first Execute. Fail reads through it without a check, so Fail may only be
    // called while a command runs.
    const ScriptRunner::Command* command_ = nullptr;
    const bool realTime_;
    std::chrono::steady_clock::time_point nextFrame_{};
};

}  // namespace

bool ScriptRunner::Load(const std::filesystem::path& file, std::string& error) {
    // On Linux a folder can be opened like a file and then yields no bytes, which would pass for
    // an empty script.
    if (std::error_code ec; std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": is a folder, not a script";
        return false;
    }
    // Binary mode leaves line ends as they are; Parse removes the '\r' itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the script";
        return false;
    }
    // Read up to one byte past the limit, so that an endless file (a device) ends the read.
    std::string text(kMaxScriptBytes + 1, '\0');
    // A script shorter than the buffer ends the read early, which is the usual case and not an
    // error; gcount tells how many bytes came.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = file.string() + ": the script is larger than " +
                std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MiB";
        return false;
    }
    return Parse(text, file.string(), error);
}

// All or nothing: after an error no commands are left, so a faulty script cannot be played up to
// its bad line. An empty script, or one with only comments, is valid and does nothing.
bool ScriptRunner::Parse(std::string_view text, std::string scriptName, std::string& error) {
    name_ = std::move(scriptName);
    commands_.clear();
    // Editors may start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line break is still read, and a break at the very end adds no
        // extra line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view rest = SkipSpace(line);
        // Skipped only after being counted, so the numbers in messages match those in an editor.
        if (rest.empty() || rest.front() == '#') continue;

        // Returns false like Fail, so that each check below can end the parse with "return
        // bad(...)".
        auto bad = [&](const std::string& what) {
            error =
                name_ + ":" + std::to_string(lineNumber) + ": " + std::string(line) + ": " + what;
            commands_.clear();
            return false;
        };
        Command c;
        c.line = lineNumber;
        c.source = std::string(SkipSpace(line));
        c.name = std::string(NextWord(rest));
        const Syntax* syntax = nullptr;
        for (const Syntax& s : kSyntax) {
            if (s.name == c.name) syntax = &s;
        }
        if (!syntax) return bad("unknown command");
        for (int i = 0; i < syntax->words; ++i) {
            const std::string_view word = NextWord(rest);
            // A word starting with '#' begins a comment, so "tap # later" is reported as lacking
            // its path.
            if (word.empty() || word.front() == '#')
                return bad("expected " + std::string(syntax->usage));
            c.args.emplace_back(word);
        }
        if (syntax->text) {
            // In free text a '#' is an ordinary character, so these commands cannot carry a
            // comment after the text.
            c.args.emplace_back(SkipSpace(rest));
        } else {
            const std::string_view extra = NextWord(rest);
            // Only a comment may follow the last word: "wait 2 # settle" is accepted, "wait 2 3"
            // is not.
            if (!extra.empty() && extra.front() != '#')
                return bad("expected " + std::string(syntax->usage));
        }

        // Execute parses these numbers again and ignores whether that worked, so a command that
        // takes a number has to be checked here. This is a reference into `c`, valid for these
        // checks until `c` is moved into the list.
        const auto& a = c.args;
        double seconds = 0;
        long frames = 0;
        // Each check tests the name first, because a command such as quit has no arguments and
        // a[0] may be read only once the name is known.
        if (c.name == "wait" && (!ParseFloat(a[0], seconds) || seconds < 0 || seconds > 86400))
            return bad("SECONDS is a number from 0 to 86400");
        if (c.name == "frames" && (!ParseNumber(a[0], frames) || frames < 0 || frames > 10'000'000))
            return bad("N is a whole number from 0 to 10000000");
        if (c.name == "key" && !engine::Input::IsKnownKey(a[0]))
            return bad("no key is named " + Quote(a[0]));
        if (c.name == "key" && a[1] != "down" && a[1] != "up") return bad("expected down or up");
        if (c.name == "expect-active" && a[1] != "true" && a[1] != "false")
            return bad("expected true or false");
        if ((c.name == "expect-pref" || c.name == "set-pref") && a[0] != "plain" &&
            a[0] != "protected")
            return bad("the store is plain or protected");
        // The same type as in SetPref, so a value that passes here also fits there.
        std::int32_t stored = 0;
        if (c.name == "set-pref" && !ParseNumber(a[2], stored))
            return bad("the value is a 32-bit integer");
        if (c.name == "expect-mixer" && !ParseFloat(a[1], seconds)) return bad("DB is a number");
        if ((c.name == "hold" || c.name == "hold-key") &&
            (!ParseFloat(a[1], seconds) || seconds < 0 || seconds > 3600))
            return bad("SECONDS is a number from 0 to 3600");
        if (c.name == "expect-x" || c.name == "expect-position" || c.name == "expect-camera") {
            // expect-camera has no path, so its numbers start at the first argument.
            const std::size_t first = c.name == "expect-camera" ? 0 : 1;
            for (std::size_t i = first; i < a.size(); ++i) {
                if (!ParseFloat(a[i], seconds)) return bad("expected numbers after the path");
            }
            // The loop leaves the last number it read in `seconds`, and for all three commands
            // that is the tolerance.
            if (seconds < 0) return bad("TOLERANCE is not negative");
        }
        if (c.name == "wait-until-idle" &&
            (!ParseFloat(a[0], seconds) || seconds < 0 || seconds > 86400))
            return bad("MAXSECONDS is a number from 0 to 86400");
        // The other text commands may have an empty text: expect-text, expect-shaped and
        // expect-pref can ask for an empty string.
        const bool needsText = c.name == "expect-log" || c.name == "screenshot" ||
                               c.name == "scene-folder" || c.name == "set-fields";
        if (needsText && a.back().empty()) return bad("expected " + std::string(syntax->usage));
        if (c.name == "set-fields") {
            engine::JsonProblem problem;
            const std::optional<nlohmann::json> fields = engine::ParseJson(a[2], problem);
            // A list or a bare number is valid JSON too, but only an object can name fields.
            if (!fields || !fields->is_object())
                return bad("JSON is an object of the component's fields");
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

// Plays the parsed commands in order and leaves them unchanged. A new Session is made for each
// call, so the frame count, the error and the pacing start afresh.
ScriptRunner::Outcome ScriptRunner::Run(engine::World& world, DrivenBackend& backend) const {
    world.GetSystem<engine::UiInputSystem>();
    Session run(world, backend, name_, realTime_);
    for (const Command& c : commands_) {
        // False can mean a failure or a quit; which of them it was is read from the outcome, not
        // from here.
        if (!run.Execute(c)) break;
    }
    return run.outcome;
}
