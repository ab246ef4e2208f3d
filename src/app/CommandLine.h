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
    // Authoring: story event assets with their Recording switch on are written back.
    bool record = false;
    bool showColliders = false;  // authoring: outline the physics boxes
};

enum class ParseResult { Run, Help, Error };

// Parses argv into `options`; on Error, `error` says what was wrong.
ParseResult ParseCommandLine(int argc, char** argv, Options& options, std::string& error);

// The usage text printed for --help and after a bad flag.
const char* UsageText();
