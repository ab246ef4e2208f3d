/*
 * Turns the bytes of an Ogg file into RGBA pictures and 16-bit sound. Open splits the bytes into
 * packets, one list for each logical stream, picks the first stream that starts like Theora and
 * the first that starts like Vorbis, reads the picture headers and decodes the whole sound at
 * once. Advance later feeds the stored picture packets to the codec and converts the newest
 * picture into one shared RGBA buffer. Theora pictures build on earlier ones, so packets must go
 * in strictly in order and playback cannot step back. Decoder holds this state and frees the
 * codec's handles.
 */
#include "platform/video/TheoraClip.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

namespace engine {
namespace {

// An Ogg stream holds one codec's packets; a clip with more streams than this is not ours.
constexpr std::size_t kMaxStreams = 8;

// Owns a copy of the packet's bytes, because the memory libogg hands out is reused when more pages
// go into the stream.
struct Packet {
    std::vector<unsigned char> data;
    ogg_int64_t granulepos = -1;
    ogg_int64_t packetno = 0;
    bool bos = false;
    bool eos = false;
};

// A stored packet in the form the codecs read. The codecs take a non-const pointer but only
// read through it.
ogg_packet View(Packet& p) {
    // The result borrows p's buffer, so p must stay alive and unchanged while a codec reads it.
    ogg_packet op{};
    op.packet = p.data.data();
    op.bytes = static_cast<long>(p.data.size());
    op.b_o_s = p.bos ? 1 : 0;
    op.e_o_s = p.eos ? 1 : 0;
    op.granulepos = p.granulepos;
    op.packetno = p.packetno;
    return op;
}

// A codec's header packet opens with a kind byte followed by the codec's name. The size test asks
// for one byte more than the name, 7 for "theora", which keeps memcmp inside the data.
bool StartsWith(const Packet& p, unsigned char kind, const char* name) {
    const std::size_t n = std::strlen(name);
    return p.data.size() > n && p.data[0] == kind && std::memcmp(&p.data[1], name, n) == 0;
}

// Splits the file into the packets of each logical stream, in order. A gap in a stream (a lost
// or damaged page) ends that stream's packets.
bool Demux(const std::vector<std::uint8_t>& bytes, std::vector<std::vector<Packet>>& streams,
           std::string& error) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    if (!buffer) {
        ogg_sync_clear(&sync);
        error = "not an Ogg file";
        return false;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));

    struct Stream {
        ogg_stream_state state;
        std::size_t index;
        bool broken = false;
    };
    std::map<int, Stream> bySerial;
    ogg_page page;
    bool ok = true;
    for (;;) {
        const int got = ogg_sync_pageout(&sync, &page);
        // The whole file was written in one go, so 0 means the end of the data and not a wait for
        // more.
        if (got == 0) break;
        if (got < 0) continue;  // skipped bytes that were not a page
        const int serial = ogg_page_serialno(&page);
        auto it = bySerial.find(serial);
        if (it == bySerial.end()) {
            if (bySerial.size() >= kMaxStreams) {
                error = "more than " + std::to_string(kMaxStreams) + " streams";
                ok = false;
                break;
            }
            it = bySerial.emplace(serial, Stream{}).first;
            // Initialised after it sits in the map, so a state that already owns memory is never
            // copied.
            ogg_stream_init(&it->second.state, serial);
            // The map is sorted by serial number, while `streams` keeps the order of first
            // appearance; the index links the two.
            it->second.index = streams.size();
            streams.emplace_back();
        }
        Stream& s = it->second;
        if (s.broken || ogg_stream_pagein(&s.state, &page) != 0) continue;
        ogg_packet op;
        // A packet may span pages. At 0 the unfinished part waits inside the stream state for the
        // next page; a negative result is a gap, after which later pages of this stream are
        // skipped and the packets already collected stay.
        for (int r; (r = ogg_stream_packetout(&s.state, &op)) != 0;) {
            if (r < 0) {
                s.broken = true;
                break;
            }
            Packet p;
            p.data.assign(op.packet, op.packet + op.bytes);
            p.granulepos = op.granulepos;
            p.packetno = op.packetno;
            p.bos = op.b_o_s != 0;
            p.eos = op.e_o_s != 0;
            streams[s.index].push_back(std::move(p));
        }
    }
    // Reached by each way out of the loop, the stream limit included, so the libogg states are
    // released on failure too.
    for (auto& [serial, s] : bySerial) ogg_stream_clear(&s.state);
    ogg_sync_clear(&sync);
    if (ok && streams.empty()) {
        error = "not an Ogg file";
        ok = false;
    }
    return ok;
}

std::uint8_t Clamp255(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Writes the lowest byte first: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

struct TheoraClip::Decoder {
    th_info info{};
    th_comment comment{};
    // Allocated by th_decode_headerin while the headers are read, then needed by th_decode_alloc.
    th_setup_info* setup = nullptr;
    th_dec_ctx* context = nullptr;
    std::vector<Packet> frames;  // one packet a picture, after the headers
    std::size_t next = 0;        // the next packet to decode
    // Set once a packet fails to decode; from then on Advance leaves the last good picture
    // standing.
    bool pictureBroken = false;
    int shown = -1;
    std::vector<std::uint8_t> rgba;

    std::vector<std::int16_t> samples;
    int rate = 0;
    int channels = 0;
    // Stays empty both when the sound decoded and when the clip has no sound stream.
    std::string soundProblem;

    Decoder() {
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~Decoder() {
        if (context) th_decode_free(context);
        // th_setup_free accepts null, so this also works when the headers were never read.
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }
    // The codec handles are raw pointers freed by the destructor; a copy would free them twice.
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    bool OpenPictures(std::vector<Packet>& packets, std::string& error);
    void DecodeSound(std::vector<Packet>& packets);
    void Convert();
};

// Feeds packets to the header reader until it returns 0, its sign that the headers are complete
// and this packet is a picture. A positive result means one more header was taken. On success
// `frames` begins with that same packet, which has not been decoded yet.
bool TheoraClip::Decoder::OpenPictures(std::vector<Packet>& packets, std::string& error) {
    std::size_t i = 0;
    for (;; ++i) {
        if (i == packets.size()) {
            error = i >= 3 ? "the picture stream holds no pictures"
                           : "the picture stream ends inside its headers";
            return false;
        }
        ogg_packet op = View(packets[i]);
        const int r = th_decode_headerin(&info, &comment, &setup, &op);
        if (r == 0) break;  // packets[i] is the first picture
        if (r < 0) {
            error = "damaged picture headers";
            return false;
        }
    }
    // The zero checks protect later divisions: framesPerSecond() divides by the denominator and
    // length() by the rate. The side limit caps the RGBA buffer at 4096 * 4096 * 4 bytes, or 64
    // MiB.
    if (info.pic_width == 0 || info.pic_height == 0 || info.pic_width > kMaxSide ||
        info.pic_height > kMaxSide || info.fps_numerator == 0 || info.fps_denominator == 0) {
        error = "a picture of " + std::to_string(info.pic_width) + "x" +
                std::to_string(info.pic_height) + " at " + std::to_string(info.fps_numerator) +
                "/" + std::to_string(info.fps_denominator) + " frames a second";
        return false;
    }
    context = th_decode_alloc(&info, setup);
    if (!context) {
        error = "the picture stream cannot be decoded";
        return false;
    }
    // Moves the packets' buffers instead of copying them; the headers stay behind with the caller.
    frames.assign(std::make_move_iterator(packets.begin() + static_cast<std::ptrdiff_t>(i)),
                  std::make_move_iterator(packets.end()));
    rgba.assign(static_cast<std::size_t>(info.pic_width) * info.pic_height * 4, 0);
    // Every fourth byte is alpha, so the buffer starts as opaque black and can be shown even if no
    // picture decodes.
    for (std::size_t p = 3; p < rgba.size(); p += 4) rgba[p] = 255;
    return true;
}

// Reports trouble only through soundProblem and leaves `samples` empty, so the clip still opens
// and plays silently.
void TheoraClip::Decoder::DecodeSound(std::vector<Packet>& packets) {
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
    std::size_t i = 0;
    // Vorbis has three header packets. Both a refused header and a stream that ends early leave i
    // below 3.
    for (; i < packets.size() && i < 3; ++i) {
        ogg_packet op = View(packets[i]);
        if (vorbis_synthesis_headerin(&vi, &vc, &op) != 0) break;
    }
    if (i < 3) {
        soundProblem = "damaged sound headers";
    } else if (vi.channels < 1 || vi.channels > 2 || vi.rate < 8000 || vi.rate > 96000) {
        soundProblem = "a sound of " + std::to_string(vi.channels) + " channels at " +
                       std::to_string(vi.rate) + " Hz";
    } else {
        vorbis_dsp_state dsp;
        vorbis_block block;
        if (vorbis_synthesis_init(&dsp, &vi) == 0) {
            vorbis_block_init(&dsp, &block);
            // Counts values over all channels: 600 s at 48000 Hz in stereo is 57,600,000. It is
            // tested before each packet, so the sound is cut there, give or take one packet.
            const auto limit = static_cast<std::size_t>(kMaxSoundSeconds * vi.rate) *
                               static_cast<std::size_t>(vi.channels);
            for (; i < packets.size() && samples.size() < limit; ++i) {
                ogg_packet op = View(packets[i]);
                // A packet that does not decode is skipped and the next one is tried.
                if (vorbis_synthesis(&block, &op) != 0) continue;
                vorbis_synthesis_blockin(&dsp, &block);
                float** pcm = nullptr;
                for (int n; (n = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0;) {
                    for (int s = 0; s < n; ++s) {
                        for (int c = 0; c < vi.channels; ++c) {
                            // Decoded Vorbis may overshoot the range from -1 to 1, which would
                            // wrap around in 16 bits. After the clamp 1.0 gives 32767 and 0.5
                            // gives 16384.
                            const float v = std::clamp(pcm[c][s], -1.0f, 1.0f);
                            samples.push_back(static_cast<std::int16_t>(std::lround(v * 32767)));
                        }
                    }
                    // Tells the codec that these n samples are used up; without it
                    // vorbis_synthesis_pcmout would return them again without end.
                    vorbis_synthesis_read(&dsp, n);
                }
            }
            // The block and the decoder state go before vi, which they refer to.
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
            // Set together and only here, so a rate above 0 also means that channels is not 0;
            // length() relies on this.
            rate = static_cast<int>(vi.rate);
            channels = vi.channels;
        } else {
            soundProblem = "the sound cannot be decoded";
        }
    }
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

// BT.601 studio range to RGB, the picture's part of the frame only.
void TheoraClip::Decoder::Convert() {
    th_ycbcr_buffer planes;
    // When the codec gives no planes, the earlier picture stays in rgba.
    if (th_decode_ycbcr_out(context, planes) != 0) return;
    // 4:4:4 has colour for every pixel, 4:2:2 halves its width and 4:2:0 halves both sides. In
    // 4:2:0 the pixel (5, 3) takes its colour from (2, 1).
    const int xShift = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    const int w = static_cast<int>(info.pic_width);
    const int h = static_cast<int>(info.pic_height);
    const int x0 = static_cast<int>(info.pic_x);
    const int y0 = static_cast<int>(info.pic_y);
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride and not by width, as the codec may pad them.
        const unsigned char* luma =
            planes[0].data + static_cast<std::ptrdiff_t>(y0 + y) * planes[0].stride;
        const std::ptrdiff_t cy = static_cast<std::ptrdiff_t>((y0 + y) >> yShift);
        const unsigned char* cb = planes[1].data + cy * planes[1].stride;
        const unsigned char* cr = planes[2].data + cy * planes[2].stride;
        for (int x = 0; x < w; ++x) {
            const int cx = (x0 + x) >> xShift;
            // Fixed point with 8 fraction bits; adding 128 before the shift rounds. With neutral
            // colour, luma 235 gives (298 * 219 + 128) >> 8 = 255 and luma 16 gives 0. Strong
            // colours can leave the byte range, hence Clamp255.
            const int c = 298 * (luma[x0 + x] - 16);
            const int d = cb[cx] - 128;
            const int e = cr[cx] - 128;
            *out++ = Clamp255((c + 409 * e + 128) >> 8);
            *out++ = Clamp255((c - 100 * d - 208 * e + 128) >> 8);
            *out++ = Clamp255((c + 516 * d + 128) >> 8);
            *out++ = 255;
        }
    }
}

TheoraClip::TheoraClip(std::unique_ptr<Decoder> d) : d_(std::move(d)) {}
// Defined here because unique_ptr can only delete a Decoder where its full definition is known.
TheoraClip::~TheoraClip() = default;

std::unique_ptr<TheoraClip> TheoraClip::Open(std::vector<std::uint8_t> bytes, std::string& error) {
    if (bytes.size() > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return nullptr;
    }
    std::vector<std::vector<Packet>> streams;
    if (!Demux(bytes, streams, error)) return nullptr;
    // The packets are copies, so the file's bytes are let go before the decoded sound takes its
    // memory.
    bytes = {};

    auto d = std::make_unique<Decoder>();
    std::vector<Packet>* pictures = nullptr;
    std::vector<Packet>* sound = nullptr;
    for (auto& s : streams) {
        if (s.empty()) continue;
        // The first stream of each kind wins; further ones are ignored.
        if (!pictures && StartsWith(s.front(), 0x80, "theora")) pictures = &s;
        if (!sound && StartsWith(s.front(), 0x01, "vorbis")) sound = &s;
    }
    if (!pictures) {
        error = "no Theora pictures in it";
        return nullptr;
    }
    if (!d->OpenPictures(*pictures, error)) return nullptr;
    if (d->frames.empty()) {
        error = "the picture stream holds no pictures";
        return nullptr;
    }
    // No result is checked: a bad sound does not stop the clip from opening.
    if (sound) d->DecodeSound(*sound);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<TheoraClip>(new TheoraClip(std::move(d)));
}

std::unique_ptr<TheoraClip> TheoraClip::OpenFile(const std::filesystem::path& file,
                                                 std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "no such file";
        return nullptr;
    }
    if (size > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // A read that comes up short counts as a failure, so a partly filled buffer never reaches
    // Open.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = "cannot be read";
        return nullptr;
    }
    return Open(std::move(bytes), error);
}

int TheoraClip::width() const {
    return static_cast<int>(d_->info.pic_width);
}
int TheoraClip::height() const {
    return static_cast<int>(d_->info.pic_height);
}
double TheoraClip::framesPerSecond() const {
    return static_cast<double>(d_->info.fps_numerator) / d_->info.fps_denominator;
}
// Counts packets, including those that only repeat the picture before them.
int TheoraClip::frameCount() const {
    return static_cast<int>(d_->frames.size());
}

// 250 pictures at 25 a second last 10 s; 1,058,400 stereo samples at 44100 Hz last 12 s, so such a
// clip is 12 s long.
double TheoraClip::length() const {
    const double pictures = frameCount() / framesPerSecond();
    const double sound =
        d_->rate > 0 ? static_cast<double>(d_->samples.size()) / d_->channels / d_->rate : 0;
    return std::max(pictures, sound);
}

bool TheoraClip::Advance(double seconds) {
    Decoder& d = *d_;
    if (!std::isfinite(seconds) || seconds < 0) return false;
    const double due = std::floor(seconds * framesPerSecond());
    // Compared as doubles before the cast, so a very late time cannot overflow int and stops at
    // the last picture. At 25 frames a second, 1.5 s gives floor(37.5), index 37.
    const int target = due >= frameCount() ? frameCount() - 1 : static_cast<int>(due);
    bool fresh = false;
    // `shown` starts at -1, so Advance(0) decodes exactly the first packet. A target at or before
    // `shown` decodes nothing.
    while (d.shown < target && !d.pictureBroken && d.next < d.frames.size()) {
        ogg_packet op = View(d.frames[d.next++]);
        ogg_int64_t granule = 0;
        const int r = th_decode_packetin(d.context, &op, &granule);
        if (r < 0) {
            d.pictureBroken = true;
            break;
        }
        if (r == 0) fresh = true;  // TH_DUPFRAME repeats the last picture
        ++d.shown;
    }
    // When several pictures were due, all had to be decoded because later ones refer to them, but
    // only the newest is worth converting.
    if (fresh) d.Convert();
    return fresh;
}

int TheoraClip::frameIndex() const {
    return d_->shown;
}
const std::vector<std::uint8_t>& TheoraClip::rgba() const {
    return d_->rgba;
}
const std::vector<std::int16_t>& TheoraClip::samples() const {
    return d_->samples;
}
int TheoraClip::sampleRate() const {
    return d_->rate;
}
int TheoraClip::channels() const {
    return d_->channels;
}
const std::string& TheoraClip::soundProblem() const {
    return d_->soundProblem;
}

std::vector<std::uint8_t> TheoraClip::SoundAsWav() const {
    std::vector<std::uint8_t> out;
    if (d_->samples.empty()) return out;
    // The limit on decoded sound keeps this within 32 bits: 600 s of stereo at 96000 Hz is about
    // 230 million bytes.
    const auto data = static_cast<std::uint32_t>(d_->samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(d_->channels);
    const auto rate = static_cast<std::uint32_t>(d_->rate);
    out.reserve(44 + data);
    for (char c : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
    // The size field counts what follows the first 8 bytes: the 44-byte header less 8, plus the
    // samples.
    PutLE(out, 36 + data, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, channels, 2);
    PutLE(out, rate, 4);
    // Bytes per second, then bytes per sample frame: 176400 and 4 for 44100 Hz stereo.
    PutLE(out, rate * channels * 2, 4);
    PutLE(out, channels * 2, 2);
    PutLE(out, 16, 2);
    for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
    PutLE(out, data, 4);
    for (std::int16_t s : d_->samples) PutLE(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace engine
