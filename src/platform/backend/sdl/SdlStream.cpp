#include "platform/backend/sdl/SdlStream.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/ClipLength.h"

#if KOOCHEH_VORBISFILE
#include <vorbis/vorbisfile.h>
#endif

namespace engine {
namespace {

Uint8 SilenceOf(Uint16 format) {
    return format == AUDIO_U8 ? 0x80 : 0;
}

}  // namespace

#if KOOCHEH_VORBISFILE

struct SdlStream::Reader {
    OggVorbis_File file{};
    bool open = false;
    SDL_AudioStream* convert = nullptr;
    bool loop = false;
    bool ended = false;
    bool readSinceStart = false;  // a loop of no sound at all ends instead of spinning
    Uint8 silence = 0;
    double seconds = 0;

    ~Reader() {
        if (convert) SDL_FreeAudioStream(convert);
        if (open) ov_clear(&file);
    }
};

bool SdlStream::Available() {
    return true;
}

std::unique_ptr<SdlStream> SdlStream::Open(const std::filesystem::path& file, bool loop,
                                           std::string& why, double* seconds) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) {
        why = "the mixer is not open";
        return nullptr;
    }
    auto reader = std::make_unique<Reader>();
    if (ov_fopen(file.string().c_str(), &reader->file) != 0) {
        why = "not an Ogg Vorbis stream";
        return nullptr;
    }
    reader->open = true;
    const vorbis_info* info = ov_info(&reader->file, -1);
    // The bounds of a decoded clip's shape, but not of its length: that is what streaming is for.
    if (!info || info->channels < 1 || info->channels > ClipHeader::kMaxChannels ||
        info->rate < ClipHeader::kMinRate || info->rate > ClipHeader::kMaxRate) {
        why = "its rate or number of channels is out of bounds";
        return nullptr;
    }
    reader->convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels),
                                         static_cast<int>(info->rate), format,
                                         static_cast<Uint8>(channels), frequency);
    if (!reader->convert) {
        why = SDL_GetError();
        return nullptr;
    }
    reader->loop = loop;
    reader->silence = SilenceOf(format);
    if (seconds) *seconds = std::max(0.0, ov_time_total(&reader->file, -1));
    return std::unique_ptr<SdlStream>(new SdlStream(std::move(reader)));
}

void SdlStream::Fill(Uint8* out, int bytes) {
    Reader& r = *reader_;
    char block[4096];
    while (!r.ended && SDL_AudioStreamAvailable(r.convert) < bytes) {
        int section = 0;
        const long got =
            ov_read(&r.file, block, sizeof block, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        if (got > 0) {
            r.readSinceStart = true;
            if (SDL_AudioStreamPut(r.convert, block, static_cast<int>(got)) != 0) r.ended = true;
            continue;
        }
        if (got == OV_HOLE) continue;  // a gap in the pages: the sound goes on after it
        if (got == 0 && r.loop && r.readSinceStart && ov_pcm_seek(&r.file, 0) == 0) {
            r.readSinceStart = false;
            continue;
        }
        // Its end, or a fault in the file: what is decoded plays out, then silence.
        SDL_AudioStreamFlush(r.convert);
        r.ended = true;
    }
    const int written = std::max(0, SDL_AudioStreamGet(r.convert, out, bytes));
    if (written < bytes)
        std::memset(out + written, r.silence, static_cast<std::size_t>(bytes - written));
}

#else

struct SdlStream::Reader {};

bool SdlStream::Available() {
    return false;
}

std::unique_ptr<SdlStream> SdlStream::Open(const std::filesystem::path&, bool, std::string& why,
                                           double*) {
    why = "this build reads no clip as it plays";
    return nullptr;
}

void SdlStream::Fill(Uint8*, int) {}

#endif

SdlStream::SdlStream(std::unique_ptr<Reader> reader) : reader_(std::move(reader)) {}

SdlStream::~SdlStream() = default;

void SdlStream::Effect(int, void* buffer, int bytes, void* self) {
    static_cast<SdlStream*>(self)->Fill(static_cast<Uint8*>(buffer), bytes);
}

void SdlStream::Done(int, void* self) {
    delete static_cast<SdlStream*>(self);
}

bool SdlStream::Play(std::unique_ptr<SdlStream> stream, int channel, Mix_Chunk* carrier,
                     int volume) {
    if (!stream || !carrier) return false;
    // Registered before the channel starts, so no piece of the carrier's silence is heard
    // first; from here the channel owns the stream and frees it (Done) when it stops.
    if (!Mix_RegisterEffect(channel, Effect, Done, stream.get())) return false;
    stream.release();
    Mix_Volume(channel, volume);
    if (Mix_PlayChannel(channel, carrier, -1) < 0) {
        Mix_UnregisterEffect(channel, Effect);
        return false;
    }
    return true;
}

SilentChunk::SilentChunk() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) return;
    // A twentieth of a second: a stream is asked for its sound in pieces no longer than this.
    const int frames = std::max(256, frequency / 20);
    silence_.assign(static_cast<std::size_t>(frames * channels * (SDL_AUDIO_BITSIZE(format) / 8)),
                    SilenceOf(format));
    chunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
}

SilentChunk::~SilentChunk() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

}  // namespace engine
