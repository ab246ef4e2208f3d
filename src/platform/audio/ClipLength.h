#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace engine {

// Length in seconds of a sound file read from its headers alone, without decoding, so clip
// lengths are known where no audio library runs: WAV (format and data chunks) and Ogg Vorbis
// or Opus (the last page's granule position over the sample rate). nullopt for any other
// format or a file too damaged to tell.
class ClipLength {
public:
    static std::optional<float> Read(const std::filesystem::path& file);
    // `head` is the start of a file of `fileSize` bytes.
    static std::optional<float> FromWav(std::span<const std::uint8_t> head, std::size_t fileSize);
    // `head` is the start of the file, `tail` its end (both may be the whole file).
    static std::optional<float> FromOgg(std::span<const std::uint8_t> head,
                                        std::span<const std::uint8_t> tail);
};

}  // namespace engine
