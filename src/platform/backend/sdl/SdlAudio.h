#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/backend/sdl/SdlStream.h"

namespace engine {

// Plays audio sources through SDL_mixer: each source's clip on a mixer channel of its own, and
// each one-shot sound on another, all at the source's effective volume (volume times mixer
// group gain), updated every frame. A clip that loops (music, ambience) is decoded as it plays
// when it is Ogg Vorbis (SdlStream); every other sound is decoded whole once and kept. Pitch is
// not applied: the mixer has no resampling per channel, and the game's pitches are 1.
class SdlAudio : public AudioOutput {
public:
    explicit SdlAudio(std::filesystem::path contentRoot);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Sync(AudioSource& source) override;
    void PlayOneShot(AudioSource& source, const std::string& clip, float volumeScale) override;
    void Stop(AudioSource& source) override;
    void Release(AudioSource& source) override;

    // The mixer volume (0..128) the source's clip plays at now, or -1 when it is not playing.
    int ClipVolume(const AudioSource& source) const;
    // Mixer volumes of the source's one-shot sounds that still play.
    std::vector<int> OneShotVolumes(const AudioSource& source) const;
    // True while the source's clip plays decoded as it plays rather than whole.
    bool Streams(const AudioSource& source) const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct Voice {
        int channel = -1;
        std::uint64_t token = 0;
        float scale = 1;
        bool streamed = false;
    };
    struct Record {
        std::uint32_t playCount = 0;
        Voice clip;
        std::vector<Voice> oneShots;
    };

    Mix_Chunk* Load(const std::string& clip);
    int FreeChannel();
    Voice Start(Mix_Chunk* chunk, int loops, int volume);
    // The clip looping, decoded as it plays; no voice when it is not a stream the reader takes.
    Voice StartStream(const std::string& clip, int volume);
    bool Owns(const Voice& v) const;
    void Halt(Voice& v);
    static int MixVolume(float level);

    std::filesystem::path contentRoot_;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
    // Keyed by the source; an entry lives from the source's first sync to its Release.
    std::map<const AudioSource*, Record> records_;
    std::vector<std::uint64_t> owners_;  // per channel: the token of the voice started on it
    std::uint64_t nextToken_ = 1;
    std::unique_ptr<SilentChunk> carrier_;  // what streams play over, made with the first
};

}  // namespace engine
