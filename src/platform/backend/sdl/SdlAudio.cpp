/*
 * Turns the state of audio sources into sounds on mixer channels. Sync compares a source's play
 * count with the one in its record and starts, halts or re-levels the clip; a looping clip is
 * tried as a stream first and otherwise decoded whole through Load, which caches by name.
 * One-shots go through the same Load and Start. Channels are reused, so a voice pairs its channel
 * with a token, and Owns checks both before a voice's channel is halted, re-levelled or read.
 */
#include "platform/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/ClipLength.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/video/MemoryMedia.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

}  // namespace

SdlAudio::SdlAudio(std::filesystem::path contentRoot) : contentRoot_(std::move(contentRoot)) {
    // Sized by what the mixer granted, so the index is the channel number. Token 0 marks a channel
    // no voice has started on, since tokens count from 1.
    owners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
}

SdlAudio::~SdlAudio() {
    // Halting comes first: channels play from the chunks and the carrier freed below.
    Mix_HaltChannel(-1);  // frees the streams too
    records_.clear();
    chunks_.clear();
    carrier_.reset();
}

int SdlAudio::MixVolume(float level) {
    // Rounded to the nearest step: 0.3 gives 38.4, so 38; levels above 1 give 128.
    return static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlAudio::Load(const std::string& clip) {
    // A file that failed is stored as null and found here too, so it is neither tried nor logged
    // again.
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second.get();
    const std::filesystem::path file = ResolveAsset(contentRoot_, clip);
    std::error_code ec;
    Mix_Chunk* chunk = nullptr;
    std::string why;
    if (MemoryMedia::IsMemoryName(clip)) {
        // Made at run time (a video's sound): the same name always holds the same sound.
        const std::vector<std::uint8_t>* wav = MemoryMedia::FindSound(clip);
        SDL_RWops* rw =
            wav ? SDL_RWFromConstMem(wav->data(), static_cast<int>(wav->size())) : nullptr;
        if (!wav)
            why = "no such sound";
        else if (!rw || !(chunk = Mix_LoadWAV_RW(rw, 1)))
            why = Mix_GetError();
    } else if (file.empty())
        why = "the path leaves the content folder";
    else if (!std::filesystem::is_regular_file(file, ec))
        why = "no such file";
    else if (const std::optional<ClipHeader> header = ClipLength::ReadHeader(file); !header)
        why = "not a WAV or Ogg file whose headers can be read";
    else if (const std::optional<std::string> refusal = header->Refusal())
        why = *refusal;
    else if (!(chunk = Mix_LoadWAV(file.string().c_str())))
        why = Mix_GetError();
    else if (!header->complete)
        Log::Warning("Audio: \"" + clip + "\" is cut short; it plays what it holds");
    if (!chunk) {
        Log::Error("Audio: cannot load \"" + clip + "\": " + why + "; it stays silent");
        if (MemoryMedia::IsMemoryName(clip)) return nullptr;  // it may be made later
    } else {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
            // The chunk is already in the device's format, so its length follows from the device's
            // figures: 176400 bytes of 16-bit stereo are 44100 frames, one second at 44100 Hz.
            const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
            const double frames = static_cast<double>(chunk->alen) / (bytes * channels);
            AudioClips::SetLength(clip, static_cast<float>(frames / frequency));
        }
    }
    chunks_[clip].reset(chunk);
    return chunk;
}

bool SdlAudio::Owns(const Voice& v) const {
    // The token tells this voice from a later one on the same channel; without it, an old voice
    // could halt or re-level another source's sound.
    return v.channel >= 0 && static_cast<std::size_t>(v.channel) < owners_.size() &&
           owners_[static_cast<std::size_t>(v.channel)] == v.token && Mix_Playing(v.channel);
}

void SdlAudio::Halt(Voice& v) {
    if (Owns(v)) Mix_HaltChannel(v.channel);
    v = {};
}

int SdlAudio::FreeChannel() {
    auto free = [&]() -> int {
        for (std::size_t i = 0; i < owners_.size(); ++i) {
            if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
        }
        return -1;
    };
    int channel = free();
    if (channel < 0 && static_cast<int>(owners_.size()) < kMaxChannels) {
        // Doubles from 32 through 64 and 128 to 256; resizing keeps the tokens of channels already
        // playing.
        const int more = std::min(kMaxChannels, static_cast<int>(owners_.size()) * 2);
        owners_.resize(static_cast<std::size_t>(Mix_AllocateChannels(more)), 0);
        channel = free();
    }
    return channel;  // -1: every channel busy, and the sound is dropped
}

// An empty voice means nothing was started, and Sync then falls back to the decoded chunk.
SdlAudio::Voice SdlAudio::StartStream(const std::string& clip, int volume) {
    if (!SdlStream::Available()) return {};
    const std::filesystem::path file = ResolveAsset(contentRoot_, clip);
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return {};
    std::string why;
    double seconds = 0;
    std::unique_ptr<SdlStream> stream = SdlStream::Open(file, true, why, &seconds);
    if (!stream) return {};  // not Ogg Vorbis, or not one it takes: decoded whole instead
    if (!carrier_) carrier_ = std::make_unique<SilentChunk>();
    const int channel = FreeChannel();
    if (channel < 0 || !SdlStream::Play(std::move(stream), channel, carrier_->get(), volume))
        return {};
    if (seconds > 0) AudioClips::SetLength(clip, static_cast<float>(seconds));
    const Voice v{channel, nextToken_++, 1, true};
    owners_[static_cast<std::size_t>(channel)] = v.token;
    return v;
}

SdlAudio::Voice SdlAudio::Start(Mix_Chunk* chunk, int loops, int volume) {
    if (!chunk) return {};
    const int channel = FreeChannel();
    if (channel < 0) return {};
    // The level is set before the sound starts, so a muted group never blips.
    Mix_Volume(channel, volume);
    if (Mix_PlayChannel(channel, chunk, loops) < 0) return {};
    const Voice v{channel, nextToken_++, 1};
    owners_[static_cast<std::size_t>(channel)] = v.token;
    return v;
}

void SdlAudio::Sync(AudioSource& source) {
    Record& r = records_[&source];
    const float level = source.EffectiveVolume();
    if (!source.clipPlaying()) {
        Halt(r.clip);
        r.playCount = source.playCount();
    } else if (r.playCount != source.playCount()) {
        Halt(r.clip);
        // Stored before starting, so a clip that cannot start is not tried again on every sync.
        r.playCount = source.playCount();
        if (source.loop) r.clip = StartStream(source.clip, MixVolume(level));
        // Loops of -1 repeat without end; 0 plays the clip once.
        if (r.clip.channel < 0)
            r.clip = Start(Load(source.clip), source.loop ? -1 : 0, MixVolume(level));
    }
    if (Owns(r.clip)) Mix_Volume(r.clip.channel, MixVolume(level));
    // Finished one-shots go first, so the next line never touches a channel that has passed to
    // another voice.
    std::erase_if(r.oneShots, [&](const Voice& v) { return !Owns(v); });
    for (const Voice& v : r.oneShots) Mix_Volume(v.channel, MixVolume(level * v.scale));
}

void SdlAudio::PlayOneShot(AudioSource& source, const std::string& clip, float volumeScale) {
    Voice v = Start(Load(clip), 0, MixVolume(source.EffectiveVolume() * volumeScale));
    if (v.channel < 0) return;
    // Kept so Sync can follow the source: at scale 0.5, a level falling from 1 to 0.5 takes the
    // volume from 64 to 32.
    v.scale = volumeScale;
    records_[&source].oneShots.push_back(v);
}

// The play count stays in the record, so Sync does not restart the clip until that count changes.
void SdlAudio::Stop(AudioSource& source) {
    auto it = records_.find(&source);
    if (it == records_.end()) return;
    Halt(it->second.clip);
    for (Voice& v : it->second.oneShots) Halt(v);
    it->second.oneShots.clear();
}

void SdlAudio::Release(AudioSource& source) {
    Stop(source);
    // Records are keyed by address; one left behind would pass its play count to a new source
    // placed there.
    records_.erase(&source);
}

int SdlAudio::ClipVolume(const AudioSource& source) const {
    auto it = records_.find(&source);
    if (it == records_.end() || !Owns(it->second.clip)) return -1;
    // A volume of -1 reads the channel's level without changing it.
    return Mix_Volume(it->second.clip.channel, -1);
}

bool SdlAudio::Streams(const AudioSource& source) const {
    auto it = records_.find(&source);
    return it != records_.end() && Owns(it->second.clip) && it->second.clip.streamed;
}

std::vector<int> SdlAudio::OneShotVolumes(const AudioSource& source) const {
    std::vector<int> volumes;
    auto it = records_.find(&source);
    if (it == records_.end()) return volumes;
    for (const Voice& v : it->second.oneShots) {
        // Voices that ended since the last Sync are still listed, so they are skipped here.
        if (Owns(v)) volumes.push_back(Mix_Volume(v.channel, -1));
    }
    return volumes;
}

}  // namespace engine
