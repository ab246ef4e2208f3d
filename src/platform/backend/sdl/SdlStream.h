#pragma once

#include <SDL_mixer.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A clip decoded as it plays instead of whole into memory: an Ogg Vorbis file read a block at a
// time on the mixer's thread and converted to the mixer's format, from its start again when it
// loops, silent once it ends. It plays on a mixer channel through a short silent chunk that
// loops for ever and an effect that writes the decoded sound over it, so the channel's volume,
// its halting and the checks of whether it plays are those of every other clip.
class SdlStream {
public:
    // False where the game is built without the Ogg Vorbis file reader (clips decode whole).
    static bool Available();
    // Opens `file` for the mixer's format, with its length in `seconds` when asked; nullptr
    // (and `why` set) when it is not an Ogg Vorbis stream the reader takes, or its rate or
    // channels are out of bounds.
    static std::unique_ptr<SdlStream> Open(const std::filesystem::path& file, bool loop,
                                           std::string& why, double* seconds = nullptr);
    ~SdlStream();
    SdlStream(const SdlStream&) = delete;
    SdlStream& operator=(const SdlStream&) = delete;

    // Plays `stream` on the free `channel` over `carrier` (a silent chunk of the mixer's
    // format) at `volume`, handing the stream to the channel: it is freed when the channel
    // stops. False when it cannot start (the stream is freed then too).
    static bool Play(std::unique_ptr<SdlStream> stream, int channel, Mix_Chunk* carrier,
                     int volume);

private:
    struct Reader;
    explicit SdlStream(std::unique_ptr<Reader> reader);
    static void Effect(int channel, void* buffer, int bytes, void* self);
    static void Done(int channel, void* self);
    void Fill(Uint8* out, int bytes);

    std::unique_ptr<Reader> reader_;
};

// A silent chunk in the mixer's format for streams to play over.
class SilentChunk {
public:
    SilentChunk();
    ~SilentChunk();
    SilentChunk(const SilentChunk&) = delete;
    SilentChunk& operator=(const SilentChunk&) = delete;
    Mix_Chunk* get() const { return chunk_; }

private:
    std::vector<Uint8> silence_;
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace engine
