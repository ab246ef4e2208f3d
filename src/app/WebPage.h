#pragma once

// The game inside a web page (the WebAssembly build). The page's script (web/shell.html) mounts
// the saved-state folder on IndexedDB before main() runs; these functions are the C++ side.
// Only the WebAssembly build has them.

#include <functional>
#include <string>

namespace engine {
class World;
}

namespace web {

// Flushes the saved-state folder to IndexedDB after every committed write: a write is in
// IndexedDB one flush after its commit (a few milliseconds); one that is still in flight when
// the tab is closed may be lost, which no browser lets a page prevent. Also flushes when the
// page is hidden or closed.
void KeepSavedStateInBrowser();

// True while the page is still fetching the content that the first scene does not need (sounds,
// video, automation scripts: web/shell.html fetches them once the first frame is drawn). The
// game holds its scene changes until then.
bool ContentArriving();

// Runs `work` at the start of the second frame, once the first one is on the screen: start-up
// work that the first scene does not need. Until it has run, StartingUp() is true and the game
// holds its scene changes.
void AfterFirstFrame(std::function<void()> work);
bool StartingUp();

// Tells the page how an automation script ended (read by the page and the browser test).
void ReportOutcome(bool ok, const std::string& error);

// Runs `world` from the browser's frame callback and never returns; the objects on the
// caller's stack stay alive, as the page never unloads its program.
[[noreturn]] void RunFrames(engine::World& world);

}  // namespace web
