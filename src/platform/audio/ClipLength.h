#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine {

// What a sound file's headers say about it.
struct ClipHeader {
    float seconds = 0;
    int rate = 0;  // samples a second, per channel
    int channels = 0;
    // False when the file ends before its headers say it does (a cut-short download or copy):
    // it plays what it holds.
    bool complete = true;

    // Why this clip is not decoded into memory, or nullopt when it may be: a clip is decoded
    // whole at the mixer's rate, so its length and shape are bounded before any decoding.
    std::optional<std::string> Refusal() const;
    static constexpr float kMaxSeconds = 600;
    static constexpr int kMinRate = 8000;
    static constexpr int kMaxRate = 192000;
    static constexpr int kMaxChannels = 8;
};

// Length in seconds of a sound file read from its headers alone, without decoding, so clip
// lengths are known where no audio library runs: WAV (format and data chunks) and Ogg Vorbis
// or Opus (the last page's granule position over the sample rate). nullopt for any other
// format or a file too damaged to tell.
class ClipLength {
public:
    static std::optional<float> Read(const std::filesystem::path& file);
    static std::optional<ClipHeader> ReadHeader(const std::filesystem::path& file);
    static std::optional<ClipHeader> WavHeader(std::span<const std::uint8_t> head,
                                               std::size_t fileSize);
    static std::optional<ClipHeader> OggHeader(std::span<const std::uint8_t> head,
                                               std::span<const std::uint8_t> tail);
    // `head` is the start of a file of `fileSize` bytes.
    static std::optional<float> FromWav(std::span<const std::uint8_t> head, std::size_t fileSize);
    // `head` is the start of the file, `tail` its end (both may be the whole file).
    static std::optional<float> FromOgg(std::span<const std::uint8_t> head,
                                        std::span<const std::uint8_t> tail);
};

}  // namespace engine
