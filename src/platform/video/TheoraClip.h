#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An Ogg clip of Theora pictures and, when it has one, a Vorbis sound, read whole into memory.
// The sound is decoded as the clip opens (clips are seconds long); pictures are decoded one
// after another as playback reaches them. Data damaged past the headers ends the pictures or
// the sound early instead of failing the clip: what decoded stays.
class TheoraClip {
public:
    // Larger files are refused before they are read; so are pictures wider or taller than
    // kMaxSide and sounds longer than kMaxSoundSeconds.
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
    static constexpr int kMaxSide = 4096;
    static constexpr double kMaxSoundSeconds = 600;

    TheoraClip(const TheoraClip&) = delete;
    TheoraClip& operator=(const TheoraClip&) = delete;
    ~TheoraClip();

    // nullptr, with `error` saying why, when the bytes hold no Theora stream that decodes.
    static std::unique_ptr<TheoraClip> Open(std::vector<std::uint8_t> bytes, std::string& error);
    static std::unique_ptr<TheoraClip> OpenFile(const std::filesystem::path& file,
                                                std::string& error);

    // The shown picture's size in pixels.
    int width() const;
    int height() const;
    double framesPerSecond() const;
    int frameCount() const;
    // Seconds until the last picture or the end of the sound, whichever is later.
    double length() const;

    // Decodes on to the picture due `seconds` into the clip (never back); true when the
    // picture changed.
    bool Advance(double seconds);
    // The index of the picture in rgba(), -1 before the first.
    int frameIndex() const;
    // width() * height() pixels of 4 bytes (red, green, blue, alpha 255), rows top first.
    const std::vector<std::uint8_t>& rgba() const;

    // Interleaved signed 16-bit samples; empty for a clip without sound (or with a sound that
    // did not decode: soundProblem() says why).
    const std::vector<std::int16_t>& samples() const;
    int sampleRate() const;
    int channels() const;
    const std::string& soundProblem() const;
    // The sound as the bytes of a WAV file, empty without sound.
    std::vector<std::uint8_t> SoundAsWav() const;

private:
    struct Decoder;
    explicit TheoraClip(std::unique_ptr<Decoder> d);
    std::unique_ptr<Decoder> d_;
};

}  // namespace engine
