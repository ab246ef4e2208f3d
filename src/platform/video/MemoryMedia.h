#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pictures and sounds the game makes while it runs (a video's frames and its sound), kept under
// names that begin with "memory:" beside the files of the content folder. A backend asked to
// draw a picture or play a clip of such a name takes it from here.
class MemoryMedia {
public:
    static constexpr std::string_view kPrefix = "memory:";
    static bool IsMemoryName(std::string_view name) { return name.starts_with(kPrefix); }

    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // width * height pixels, rows top first
        std::uint64_t version = 0;       // changes with every SetPicture of any name
    };
    static void SetPicture(const std::string& name, int width, int height,
                           const std::vector<std::uint8_t>& rgba);
    // nullptr for a name never set (or removed). Valid until the next call that changes it.
    static const Picture* FindPicture(const std::string& name);

    // A sound as the bytes of a WAV file; its length is recorded with the clip lengths.
    static void SetSound(const std::string& name, std::vector<std::uint8_t> wav, float seconds);
    static const std::vector<std::uint8_t>* FindSound(const std::string& name);

    static void Remove(const std::string& name);
    static void Reset();
};

}  // namespace engine
