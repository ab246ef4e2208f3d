#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the game was asked to do on its command line.
struct Options {
    bool headless = false;
    std::optional<long> frames;  // stop after this many frames
    std::string scene;           // first scene; the splash when empty
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string contentDir;
    std::string script;
    std::string screenshot;
    std::string market;
    // --window-size WxH: the window's size; headless, the screen that screenshots show.
    int windowWidth = 0;
    int windowHeight = 0;
    std::string backend;  // overrides the settings' backend address; "none" for none
    // Authoring: story event assets with their Recording switch on are written back.
    bool record = false;
    bool showColliders = false;  // authoring: outline the physics boxes
};

enum class ParseResult { Run, Help, Error };

// Parses argv into `options`; on Error, `error` says what was wrong.
ParseResult ParseCommandLine(int argc, char** argv, Options& options, std::string& error);

// The folders the options name exist: --data-dir is a folder if it exists at all (the store
// makes it otherwise), and --screenshot's file goes into a folder that is there. False, with
// `error` saying which, when not.
bool CheckPaths(const Options& options, std::string& error);

// The usage text printed for --help and after a bad flag.
const char* UsageText();
