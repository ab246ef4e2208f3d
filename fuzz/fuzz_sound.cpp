// Sound files, as the game plays them: the header reader that bounds a clip before it is
// decoded (length, rate, channels, a file cut short) and, when it passes, the mixer's decoder,
// through the same audio output the game uses.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>

#include "FuzzContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLength.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/engine/World.h"

namespace {

// The dummy sound driver: the mixer decodes and mixes, nothing is heard.
engine::AudioSource& Speaker() {
    static engine::AudioSource* speaker = [] {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        SDL_Init(SDL_INIT_AUDIO);
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
        auto* world = new engine::World(fuzz::ScratchContent::Root());
        return &world->CreateObject("Speaker").AddComponent<engine::AudioSource>();
    }();
    return *speaker;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    engine::AudioSource& speaker = Speaker();
    for (const char* asset : {"audio/Fuzz.ogg", "audio/Fuzz.wav"}) {
        fuzz::ScratchContent::Put(asset, data, size);
        if (const auto header =
                engine::ClipLength::ReadHeader(fuzz::ScratchContent::Root() / asset))
            (void)header->Refusal();
        // An output of its own: the output keeps what it decoded by name.
        engine::SdlAudio audio(fuzz::ScratchContent::Root());
        audio.PlayOneShot(speaker, asset, 1);
        audio.Release(speaker);
    }
    return 0;
}
