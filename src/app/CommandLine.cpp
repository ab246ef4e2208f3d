/*
 * Turns the command line into an Options value and then checks the folders it names.
 * ParseCommandLine reads the arguments once from left to right and stops at the first bad one, so
 * on an error the options before it are already filled in. It looks only at the text of each
 * argument; CheckPaths is the separate step that asks the file system. Both report through a bool
 * or an enum plus an error string, and neither prints anything.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <filesystem>
#include <string_view>

namespace {

// The whole text has to be the number: "12x" stops at the x and is refused, as are an empty text,
// a leading space or plus sign, and a value too large for T. `out` may still have been written
// when the result is false, as 12 is for "12x".
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Nothing ties this text to the flags ParseCommandLine knows, so a flag added there has to be
// added here by hand.
const char* UsageText() {
    return "usage: koocheh [options]\n"
           "  --headless          run without a window or sound card\n"
           "  --frames N          stop after N frames\n"
           "  --scene NAME        start in scene NAME instead of the splash\n"
           "  --seed N            seed the random generator (replayable runs)\n"
           "  --data-dir DIR      keep saved preferences in DIR\n"
           "  --content DIR       read the game's content from DIR\n"
           "  --script FILE       run an automation script (see tests/e2e)\n"
           "  --screenshot FILE   write the last frame as a PNG\n"
           "  --market NAME       cafebazaar or myket\n"
           "  --window-size WxH   the window's size (headless: the screen of screenshots)\n"
           "  --backend URL       the game's backend (http or https); \"none\" plays offline\n"
           "  --record            write story events into the recording assets (authoring)\n"
           "  --show-colliders    outline the physics boxes (authoring)\n"
           "  --help              show this text\n";
}

// When a flag is repeated, the last one wins. Help returns at once and leaves later arguments
// unread, but a bad argument before it is reported first.
ParseResult ParseCommandLine(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Takes the next argument whatever it looks like, so "--scene --headless" names a scene
        // "--headless". It moves the loop's own `i`, which keeps the value from being read as a
        // flag on the next turn.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            out = argv[++i];
            if (out.empty()) {
                error = std::string(flag) + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        std::string text;
        if (flag == "--help" || flag == "-h") return ParseResult::Help;
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--record") {
            options.record = true;
        } else if (flag == "--show-colliders") {
            options.showColliders = true;
        } else if (flag == "--frames") {
            long n = 0;
            if (!value(text)) return ParseResult::Error;
            // The type is signed, so "-5" parses and has to be refused here; 0 is accepted.
            if (!ParseNumber(text, n) || n < 0) {
                error = "--frames takes a whole number, not \"" + text + "\"";
                return ParseResult::Error;
            }
            options.frames = n;
        } else if (flag == "--seed") {
            std::uint64_t n = 0;
            if (!value(text)) return ParseResult::Error;
            // No range test is needed: for an unsigned type std::from_chars takes no minus sign,
            // so "-1" already fails.
            if (!ParseNumber(text, n)) {
                error = "--seed takes a whole number, not \"" + text + "\"";
                return ParseResult::Error;
            }
            options.seed = n;
        } else if (flag == "--scene") {
            if (!value(options.scene)) return ParseResult::Error;
        } else if (flag == "--data-dir") {
            if (!value(options.dataDir)) return ParseResult::Error;
        } else if (flag == "--content") {
            if (!value(options.contentDir)) return ParseResult::Error;
        } else if (flag == "--script") {
            if (!value(options.script)) return ParseResult::Error;
        } else if (flag == "--screenshot") {
            if (!value(options.screenshot)) return ParseResult::Error;
        } else if (flag == "--market") {
            if (!value(options.market)) return ParseResult::Error;
            if (options.market != "cafebazaar" && options.market != "myket") {
                error = "--market is cafebazaar or myket, not \"" + options.market + "\"";
                return ParseResult::Error;
            }
        } else if (flag == "--window-size") {
            if (!value(text)) return ParseResult::Error;
            const std::size_t x = text.find('x');
            long w = 0, h = 0;
            // The test for a missing x has to come first, since npos + 1 wraps to 0. "1280x720"
            // gives 1280 and 720; "800x600x2" splits at the first x and fails on "600x2".
            if (x == std::string::npos || !ParseNumber(text.substr(0, x), w) ||
                !ParseNumber(text.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
                error =
                    "--window-size takes WIDTHxHEIGHT in pixels, 1 to 16384, not \"" + text + "\"";
                return ParseResult::Error;
            }
            // The upper bound of 16384 just checked is what lets both casts to int keep their
            // value.
            options.windowWidth = static_cast<int>(w);
            options.windowHeight = static_cast<int>(h);
        } else if (flag == "--backend") {
            if (!value(options.backend)) return ParseResult::Error;
            if (options.backend != "none" && !options.backend.starts_with("http://") &&
                !options.backend.starts_with("https://")) {
                error = "--backend takes an http or https address, or none, not \"" +
                        options.backend + "\"";
                return ParseResult::Error;
            }
        } else {
            error = "unknown option \"" + std::string(flag) + "\"";
            return ParseResult::Error;
        }
    }
    return ParseResult::Run;
}

bool CheckPaths(const Options& options, std::string& error) {
    namespace fs = std::filesystem;
    // Passing an error code makes these file system calls report trouble through their result
    // instead of throwing.
    std::error_code ec;
    if (!options.dataDir.empty() && fs::exists(options.dataDir, ec) &&
        !fs::is_directory(options.dataDir, ec)) {
        error = "--data-dir " + options.dataDir + " is not a folder";
        return false;
    }
    if (!options.contentDir.empty()) {
        // Without it nothing can start; said plainly rather than as a scene not found.
        const fs::path content(options.contentDir);
        if (!fs::is_directory(content, ec)) {
            error = "--content " + options.contentDir + ": there is no such folder";
            return false;
        }
        // An empty scenes folder is refused like a missing one; is_empty is asked only once the
        // folder is known to exist.
        if (!fs::is_directory(content / "scenes", ec) || fs::is_empty(content / "scenes", ec)) {
            error = "--content " + options.contentDir +
                    " holds no game content (its scenes/ folder is missing or empty)";
            return false;
        }
    }
    if (!options.screenshot.empty()) {
        const fs::path parent = fs::path(options.screenshot).parent_path();
        // A bare name such as "shot.png" has an empty parent and means the current folder, so
        // there is nothing to check; "out/shot.png" needs "out" to exist.
        if (!parent.empty() && !fs::is_directory(parent, ec)) {
            error = "--screenshot " + options.screenshot + ": there is no folder " +
                    parent.string() + " to write it into";
            return false;
        }
    }
    return true;
}
