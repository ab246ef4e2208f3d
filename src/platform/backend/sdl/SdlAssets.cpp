#include "platform/backend/sdl/SdlAssets.h"

#include <SDL_image.h>
#include <lz4.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/render/PictureSize.h"
#include "platform/video/MemoryMedia.h"

namespace engine {
namespace {

// Drawn this much larger, or this much smaller, than its raster, an SVG is rasterised again.
constexpr float kRegrow = 1.25f;
constexpr float kReshrink = 0.5f;
// An SVG whose root names no readable size is taken to be this large.
constexpr float kUnknownSide = 512;
// Pictures of at least this many bytes are kept packed while not drawn; smaller ones (buttons,
// icons, one-column gradients) keep their textures.
constexpr std::size_t kPackFrom = 16 << 10;
// Rows packed together: a band is made ready, and uploaded, at a time.
constexpr int kPackedRows = 32;
// Seconds a packed picture's texture is kept after it was last drawn: a window draws every
// frame, a run without one only now and then.
constexpr double kKeepUndrawn = 3;

bool IsSvg(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "svg";
}

// The stream only points into `data`, so the bytes must stay put during the call. The loader does
// not close the stream, hence the explicit close. Returns null on failure, including for empty
// data.
SurfacePtr RasterSvg(const std::vector<char>& data, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) return nullptr;
    SurfacePtr s(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    return s;
}

// A whole drawing closes its root element: a file cut short (a broken copy or download) does
// not, and the rasteriser draws what it holds without a word.
bool EndsTheDrawing(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos) return false;
    const std::size_t close = text.rfind("</svg");
    return close != std::string_view::npos && text.find('>', close) == end;
}

// Reads at most `limit` bytes; false (and `error` set) when the file is missing or larger.
bool ReadFile(const std::filesystem::path& file, std::size_t limit, std::vector<char>& out,
              std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > limit) {
        error = "the file is larger than " + std::to_string(limit >> 10) + " KB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    out.resize(static_cast<std::size_t>(size));
    if (!in.read(out.data(), static_cast<std::streamsize>(out.size()))) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

// Path segments bound the rasteriser's work, which grows faster than their number: each
// needs at least one pair of numbers in a `d` or `points` attribute, so half the numbers
// there is an upper bound.
std::size_t SvgSegments(std::string_view text) {
    std::size_t numbers = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool d = text.compare(at, 3, "d=\"") == 0 || text.compare(at, 3, "d='") == 0;
        const bool points =
            text.compare(at, 8, "points=\"") == 0 || text.compare(at, 8, "points='") == 0;
        if (!d && !points) continue;
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) ||
                       text[at - 1] == '-' || text[at - 1] == '_'))
            continue;
        at += d ? 3 : 8;
        const char quote = text[at - 1];
        bool inNumber = false;
        for (; at < text.size() && text[at] != quote; ++at) {
            const char c = text[at];
            const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
            if (digit && !inNumber) ++numbers;
            // "1.5.5" and "1-2" hold two numbers each; a digit run after a separator starts one.
            inNumber = digit || (inNumber && c == 'e');
        }
    }
    return (numbers + 1) / 2;
}

// How many times its own size a picture drawn at `drawnSize` is rasterised, before the
// limits. Stretched, it is rasterised by the smaller ratio: the longer way a stretched picture
// (the sky, a gradient made wide) has nothing finer to show.
float DrawnScale(Vec2 natural, Vec2 drawnSize) {
    if (drawnSize.x > 0 && drawnSize.y > 0 && std::isfinite(drawnSize.x) &&
        std::isfinite(drawnSize.y))
        return std::min(drawnSize.x / natural.x, drawnSize.y / natural.y);
    return 1;
}

std::string Number(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", v);
    return b;
}

}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path contentRoot)
    : renderer_(renderer), contentRoot_(std::move(contentRoot)) {}

TexturePtr ImageCache::Upload(const Ready& ready) {
    const SDL_Rect& part = ready.part;
    TexturePtr t(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                   ready.texels.x, ready.texels.y));
    if (!t) return nullptr;
    const Uint8* first =
        static_cast<const Uint8*>(ready.pixels) + part.y * ready.pitch + part.x * 4;
    if (SDL_UpdateTexture(t.get(), nullptr, first, ready.pitch) != 0) return nullptr;
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    return t;
}

ImageCache::Ready ImageCache::Prepared(SurfacePtr surface, int width, int height) {
    Ready ready;
    if (!surface) return ready;
    // The canvas's own pixel format makes every copy to it the blitter's fastest kind. The
    // rasteriser's RGBA is turned into it where it lies: a copy would cost as much memory
    // again while a scene loads (8 MB for a picture the size of the screen).
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!surface) return ready;
    }
    if (SDL_LockSurface(surface.get()) != 0) return ready;
    // The rasteriser's size is rounded up from a float scale and may spill a row or a column
    // past the size asked for; those are left out.
    const int w = std::min(surface->w, std::max(width, 1));
    const int h = std::min(surface->h, std::max(height, 1));
    const int pitch = surface->pitch;
    const auto row = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * pitch);
    };
    if (format == SDL_PIXELFORMAT_ABGR8888) {
        for (int y = 0; y < h; ++y) {
            Uint32* r = row(y);
            for (int x = 0; x < w; ++x) {
                const Uint32 p = r[x];
                r[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            }
        }
    }
    ready.pixels = surface->pixels;
    ready.pitch = pitch;
    ready.part = {0, 0, w, h};
    // Opaque inside, a picture is opaque: a last row or column only partly covered (the
    // picture's edge falling inside a pixel) is made whole, so it is copied without blending.
    bool inside = true;
    for (int y = 0; inside && y + 1 < h; ++y) {
        const Uint32* r = row(y);
        for (int x = 0; x + 1 < w; ++x) {
            if ((r[x] >> 24) != 0xFF) {
                inside = false;
                break;
            }
        }
    }
    ready.opaque = inside;
    if (inside) {
        for (int y = 0; y < h; ++y) row(y)[w - 1] |= 0xFF000000u;
        for (int x = 0; x < w; ++x) row(h - 1)[x] |= 0xFF000000u;
    } else {
        // The smallest rectangle that holds every pixel not wholly transparent.
        int left = w, right = -1, top = -1, bottom = -1;
        for (int y = 0; y < h; ++y) {
            const Uint32* r = row(y);
            int first = 0;
            while (first < w && (r[first] >> 24) == 0) ++first;
            if (first == w) continue;
            int last = w - 1;
            while ((r[last] >> 24) == 0) --last;
            if (top < 0) top = y;
            bottom = y;
            left = std::min(left, first);
            right = std::max(right, last);
        }
        const SDL_Rect inner{left, top, right - left + 1, bottom - top + 1};
        // Nothing shows: kept whole, it is drawn as it is. Margins under a tenth of the
        // picture are not worth leaving out.
        if (top >= 0 && static_cast<long>(inner.w) * inner.h * 10 <= static_cast<long>(w) * h * 9)
            ready.part = inner;
    }
    // A picture the same all along one way (a sky's gradient, drawn far wider than it is) is
    // kept as one column or one row of itself, and stretched as it is drawn. An opaque
    // picture's last column and row may be only partly covered, and darker: not counted.
    const SDL_Rect& p = ready.part;
    const auto pixel = [&](int x, int y) { return row(p.y + y)[p.x + x]; };
    const int edge = inside ? 1 : 0;
    bool rowsAlike = p.w > 1, columnsAlike = p.h > 1;
    for (int y = 0; rowsAlike && y < p.h; ++y) {
        for (int x = 1; x < p.w - edge; ++x) {
            if (pixel(x, y) != pixel(0, y)) {
                rowsAlike = false;
                break;
            }
        }
    }
    for (int y = 1; columnsAlike && y < p.h - edge; ++y) {
        for (int x = 0; x < p.w; ++x) {
            if (pixel(x, y) != pixel(x, 0)) {
                columnsAlike = false;
                break;
            }
        }
    }
    ready.texels = {rowsAlike ? 1 : p.w, columnsAlike ? 1 : p.h};
    SDL_UnlockSurface(surface.get());
    ready.owner = std::move(surface);
    return ready;
}

SDL_Texture* ImageCache::White() {
    if (!white_) {
        const Uint32 pixel = 0xFFFFFFFFu;
        white_ = Upload({nullptr, &pixel, 4, {0, 0, 1, 1}, {1, 1}, true});
    }
    return white_.get();
}

ImageCache::Entry& ImageCache::Load(const std::string& assetPath) {
    if (auto it = entries_.find(assetPath); it != entries_.end()) return it->second;
    Entry& e = entries_[assetPath];
    std::string error;
    const std::filesystem::path file = ResolveAsset(contentRoot_, assetPath);
    std::vector<char> data;
    if (file.empty()) {
        error = "the path leaves the content folder";
    } else if (IsSvg(assetPath)) {
        e.svg = true;
        if (ReadFile(file, kMaxSvgBytes, data, error)) {
            const std::string_view text(data.data(), data.size());
            const auto size = PictureSize::FromSvg(text);
            if (const std::size_t segments = SvgSegments(text); segments > kMaxSvgSegments) {
                error = "it has about " + std::to_string(segments) + " path segments, more than " +
                        std::to_string(kMaxSvgSegments);
            } else if (size && std::isfinite(size->x) && std::isfinite(size->y)) {
                e.picture.naturalSize = *size;
            } else {
                e.picture.naturalSize = {kUnknownSide, kUnknownSide};
            }
            if (error.empty() && !EndsTheDrawing(text))
                Log::Warning("Image: \"" + assetPath +
                             "\" ends before its closing </svg>; it draws what it holds");
        }
        if (error.empty()) e.data = std::move(data);
    } else if (ReadFile(file, kMaxFileBytes, data, error)) {
        // The bytes say what the picture is, whatever its name; only a format whose header
        // gives a size within the limit is handed to the decoder, and to that decoder alone.
        const std::string_view bytes(data.data(), data.size());
        const PictureSize::Header header = PictureSize::FromHeader(bytes);
        if (header.format == PictureSize::Format::Unknown) {
            error = "not a picture in a form the game reads (PNG, JPEG, GIF, BMP, QOI, WebP, SVG)";
        } else if (!header.size) {
            error = "its header is damaged or cut short";
        } else if (header.size->x > kMaxSide || header.size->y > kMaxSide) {
            error = "it is " + Number(header.size->x) + "x" + Number(header.size->y) +
                    ", larger than " + Number(kMaxSide) + "x" + Number(kMaxSide);
        } else {
            SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
            SurfacePtr surface(rw ? IMG_LoadTyped_RW(rw, 1, PictureSize::DecoderName(header.format))
                                  : nullptr);
            if (surface && (surface->w != static_cast<int>(header.size->x) ||
                            surface->h != static_cast<int>(header.size->y))) {
                error = "the picture does not match the size its header gives";
            } else if (surface) {
                const int w = surface->w, h = surface->h;
                const Ready ready = Prepared(std::move(surface), w, h);
                if (!Keep(e, ready)) error = SDL_GetError();
                e.picture.opaque = ready.opaque;
                e.picture.trim = ready.part;
                e.picture.texels = ready.texels;
                e.picture.rasterSize = *header.size;
                e.picture.naturalSize = *header.size;
            } else {
                error = IMG_GetError();
            }
        }
    }
    e.picture.texture = e.texture.get();
    if (!error.empty()) {
        e.failed = true;
        e.texture.reset();
        e.picture = {};
        e.data.clear();
        Log::Error("Image: cannot load \"" + assetPath + "\": " + error);
    } else if (e.svg && std::max(e.picture.naturalSize.x, e.picture.naturalSize.y) > kMaxSide) {
        Log::Warning("Image: \"" + assetPath + "\" is " + Number(e.picture.naturalSize.x) + "x" +
                     Number(e.picture.naturalSize.y) + "; rasterised at most " + Number(kMaxSide) +
                     " pixels on its longer side");
    }
    return e;
}

void ImageCache::Raster(Entry& e, const std::string& assetPath, Vec2 drawnSize, bool mayShrink) {
    const Vec2 natural = e.picture.naturalSize;
    const float wanted = DrawnScale(natural, drawnSize);
    const float factor = std::min({wanted, kMaxSide / std::max(natural.x, natural.y),
                                   std::sqrt(kMaxPixels / (natural.x * natural.y))});
    if (factor < wanted && drawnSize.x > 0 && !e.capped &&
        std::max(natural.x, natural.y) <= kMaxSide) {
        e.capped = true;
        Log::Warning("Image: \"" + assetPath + "\" is drawn at " + Number(drawnSize.x) + "x" +
                     Number(drawnSize.y) + "; rasterised at most " + Number(natural.x * factor) +
                     "x" + Number(natural.y * factor));
    }
    // The rasteriser scales both sides by the smaller of the two ratios asked for: the longer
    // side is asked for in whole pixels and the shorter rounded up, so the drawing fills the
    // longer side to its last column (tiles of a strip meet without a seam) at any size.
    // Rounded up, a raster is never smaller than where it is drawn, which copies it pixel for
    // pixel (see SdlRenderer::DrawQuad).
    const bool wide = natural.x >= natural.y;
    const float along = wide ? natural.x : natural.y, across = wide ? natural.y : natural.x;
    const int longer = std::max(1, static_cast<int>(std::ceil(along * factor - 1e-3f)));
    const int shorter = std::max(
        1, static_cast<int>(std::ceil(across * static_cast<float>(longer) / along - 1e-3f)));
    const int w = wide ? longer : shorter;
    const int h = wide ? shorter : longer;
    if (e.texture || e.packed) {
        const float now = std::max(e.picture.rasterSize.x, e.picture.rasterSize.y);
        const float next = static_cast<float>(std::max(w, h));
        if (next <= now * kRegrow && (!mayShrink || next >= now * kReshrink)) return;
    }
    SurfacePtr surface = RasterSvg(e.data, w, h);
    const Vec2 size = surface ? Vec2{static_cast<float>(std::min(surface->w, w)),
                                     static_cast<float>(std::min(surface->h, h))}
                              : Vec2{};
    const bool rasterised = surface != nullptr;
    const Ready ready = Prepared(std::move(surface), w, h);
    const bool had = e.texture || e.packed;
    if (!Keep(e, ready)) {
        if (!had) {
            e.failed = true;
            e.data.clear();
            Log::Error("Image: cannot load \"" + assetPath +
                       "\": " + (rasterised ? SDL_GetError() : IMG_GetError()));
        }
        return;
    }
    e.picture.rasterSize = size;
    e.picture.trim = ready.part;
    e.picture.texels = ready.texels;
    e.picture.opaque = ready.opaque;
}

ImageCache::Picture ImageCache::GetMemory(const std::string& name) {
    const MemoryMedia::Picture* made = MemoryMedia::FindPicture(name);
    if (!made || made->width <= 0 || made->height <= 0 || made->width > kMaxSide ||
        made->height > kMaxSide ||
        made->rgba.size() != static_cast<std::size_t>(made->width) * made->height * 4)
        return {};
    Entry& e = entries_[name];
    if (e.version == made->version && e.texture) return e.picture;
    if (!e.texture || e.picture.rasterSize.x != static_cast<float>(made->width) ||
        e.picture.rasterSize.y != static_cast<float>(made->height)) {
        e.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STREAMING, made->width, made->height));
        if (!e.texture) return {};
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
        e.picture.rasterSize = e.picture.naturalSize = {static_cast<float>(made->width),
                                                        static_cast<float>(made->height)};
        e.picture.texture = e.texture.get();
        e.picture.trim = {0, 0, made->width, made->height};
        e.picture.texels = {made->width, made->height};
        e.picture.opaque = true;
    }
    SDL_UpdateTexture(e.texture.get(), nullptr, made->rgba.data(), made->width * 4);
    e.version = made->version;
    return e.picture;
}

ImageCache::Picture ImageCache::Get(const std::string& assetPath, Vec2 drawnSize) {
    if (MemoryMedia::IsMemoryName(assetPath)) return GetMemory(assetPath);
    Entry& e = Load(assetPath);
    if (e.failed) return {};
    if (e.svg) Raster(e, assetPath, drawnSize, false);
    if (e.failed) return {};
    if (e.packed) {
        e.lastDrawn = now_;
        if (!e.texture) {
            e.texture = Unpack(*e.packed, e.picture.texels.x, e.picture.texels.y);
            e.picture.texture = e.texture.get();
        }
    }
    return e.picture;
}

std::size_t ImageCache::BytesOf(const Entry& e) {
    std::size_t bytes = e.packed ? e.packed->bytes.size() : 0;
    int w = 0, h = 0;
    if (e.texture && SDL_QueryTexture(e.texture.get(), nullptr, nullptr, &w, &h) == 0)
        bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    return bytes;
}

std::size_t ImageCache::HeldBytes() const {
    std::size_t bytes = 0;
    for (const auto& [path, e] : entries_) bytes += BytesOf(e);
    return bytes;
}

std::size_t ImageCache::HeldBytes(const std::string& assetPath) const {
    const auto it = entries_.find(assetPath);
    return it == entries_.end() ? 0 : BytesOf(it->second);
}

void ImageCache::EndFrame(double now) {
    now_ = now;
    if (now - swept_ < 1) return;
    swept_ = now;
    for (auto& [path, e] : entries_) {
        if (e.packed && e.texture && now - e.lastDrawn > kKeepUndrawn) {
            e.texture.reset();
            e.picture.texture = nullptr;
        }
    }
}

bool ImageCache::Keep(Entry& e, const Ready& ready) {
    if (!ready.pixels) return false;
    std::unique_ptr<Packed> packed = Pack(ready);
    // A packed picture gets its texture when it is drawn.
    TexturePtr texture = packed ? nullptr : Upload(ready);
    if (!packed && !texture) return false;
    e.packed = std::move(packed);
    e.texture = std::move(texture);
    e.picture.texture = e.texture.get();
    return true;
}

std::unique_ptr<ImageCache::Packed> ImageCache::Pack(const Ready& ready) {
    const SDL_Point size = ready.texels;
    const std::size_t rowBytes = static_cast<std::size_t>(size.x) * 4;
    if (rowBytes * static_cast<std::size_t>(size.y) < kPackFrom) return nullptr;
    auto packed = std::make_unique<Packed>();
    const int bandBytes = static_cast<int>(rowBytes) * kPackedRows;
    band_.resize(static_cast<std::size_t>(bandBytes));
    const auto* first =
        static_cast<const char*>(ready.pixels) + ready.part.y * ready.pitch + ready.part.x * 4;
    for (int top = 0; top < size.y; top += kPackedRows) {
        const int rows = std::min(kPackedRows, size.y - top);
        for (int y = 0; y < rows; ++y)
            std::memcpy(&band_[static_cast<std::size_t>(y) * rowBytes],
                        first + static_cast<std::ptrdiff_t>(top + y) * ready.pitch, rowBytes);
        const int plain = rows * static_cast<int>(rowBytes);
        const std::size_t at = packed->bytes.size();
        packed->bytes.resize(at + static_cast<std::size_t>(LZ4_compressBound(plain)));
        const int made =
            LZ4_compress_default(band_.data(), &packed->bytes[at], plain, LZ4_compressBound(plain));
        if (made <= 0) return nullptr;
        packed->bytes.resize(at + static_cast<std::size_t>(made));
        packed->bandEnds.push_back(packed->bytes.size());
    }
    packed->bytes.shrink_to_fit();
    return packed;
}

TexturePtr ImageCache::Unpack(const Packed& packed, int width, int height) {
    TexturePtr t(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                   width, height));
    if (!t) return nullptr;
    const int rowBytes = width * 4;
    band_.resize(static_cast<std::size_t>(rowBytes) * kPackedRows);
    std::size_t from = 0;
    for (int top = 0, band = 0; top < height; top += kPackedRows, ++band) {
        const int rows = std::min(kPackedRows, height - top);
        const std::size_t end = packed.bandEnds[static_cast<std::size_t>(band)];
        const int made = LZ4_decompress_safe(&packed.bytes[from], band_.data(),
                                             static_cast<int>(end - from), rows * rowBytes);
        if (made != rows * rowBytes) return nullptr;
        const SDL_Rect rect{0, top, width, rows};
        if (SDL_UpdateTexture(t.get(), &rect, band_.data(), rowBytes) != 0) return nullptr;
        from = end;
    }
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    return t;
}

Vec2 ImageCache::NaturalSize(const std::string& assetPath) {
    if (MemoryMedia::IsMemoryName(assetPath)) return GetMemory(assetPath).naturalSize;
    const Entry& e = Load(assetPath);
    return e.failed ? Vec2{} : e.picture.naturalSize;
}

bool ImageCache::Opaque(const std::string& assetPath) const {
    const auto it = entries_.find(assetPath);
    return it != entries_.end() && (it->second.texture || it->second.packed) &&
           it->second.picture.opaque;
}

void ImageCache::Prepare(const std::map<std::string, Vec2, std::less<>>& wanted) {
    std::erase_if(entries_, [&](const auto& kv) { return !wanted.count(kv.first); });
    for (auto& [path, e] : entries_) {
        if (e.packed) {
            e.texture.reset();
            e.picture.texture = nullptr;
        }
    }
    struct Job {
        float pixels;
        const std::string* path;
        Vec2 size;
        Entry* entry;
    };
    std::vector<Job> jobs;
    for (const auto& [path, size] : wanted) {
        if (MemoryMedia::IsMemoryName(path)) continue;  // uploaded when drawn
        Entry& e = Load(path);
        if (e.failed || !e.svg) continue;
        const Vec2 natural = e.picture.naturalSize;
        const float scale = DrawnScale(natural, size);
        jobs.push_back({natural.x * natural.y * scale * scale, &path, size, &e});
    }
    // Largest first: a picture's pixels are held twice while it is rasterised (the
    // rasteriser's and the texture's), so the fewer pictures kept beside the largest, the
    // lower the memory a load peaks at.
    std::sort(jobs.begin(), jobs.end(),
              [](const Job& a, const Job& b) { return a.pixels > b.pixels; });
    for (const Job& job : jobs) Raster(*job.entry, *job.path, job.size, true);
}

TTF_Font* FontCache::Get(const std::filesystem::path& file, int size) {
    const std::string name = file.string();
    auto key = std::make_pair(name, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font.get();
    }
    if (failed_.count(name)) return nullptr;
    FontPtr font(TTF_OpenFont(name.c_str(), size));
    if (!font) {
        Log::Error("Font: cannot open \"" + name + "\": " + TTF_GetError());
        failed_.insert(name);
        return nullptr;
    }
    // Text arrives in display order (Persian already shaped): lay glyphs out left to right,
    // and name a neutral script so the shaper does not guess Arabic and join or reorder them.
    TTF_SetFontDirection(font.get(), TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font.get(), "Zyyy");
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    TTF_Font* raw = font.get();
    fonts_.emplace(std::move(key), Entry{std::move(font), frame_});
    return raw;
}

int TextCache::Width(TTF_Font* font, std::string_view text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string s(text);
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

TextCache::Run TextCache::Get(TTF_Font* font, int fontId, std::string_view text) {
    auto key = std::make_pair(fontId, std::string(text));
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        SurfacePtr s(
            TTF_RenderUTF8_Blended(font, key.second.c_str(), SDL_Color{255, 255, 255, 255}));
        if (s) {
            e.texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
            if (e.texture) {
                SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
            }
            e.width = s->w;
            e.height = s->h;
            bytes_ += Bytes(e);
        }
        it = entries_.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastUsed = frame_;
    return {it->second.texture.get(), it->second.width, it->second.height};
}

void FontCache::EndFrame() {
    ++frame_;
    constexpr std::uint64_t kKeep = 600;
    if (frame_ % 60 != 0) return;
    std::erase_if(fonts_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeep; });
}

void TextCache::EndFrame() {
    ++frame_;
    // Texts unseen for a few seconds (typed-out lines, counters) are let go; over the budget,
    // every text not drawn this frame goes, the longest unseen first.
    constexpr std::uint64_t kKeep = 150;
    const auto drop = [&](auto it) {
        bytes_ -= Bytes(it->second);
        return entries_.erase(it);
    };
    if (frame_ % 30 == 0) {
        for (auto it = entries_.begin(); it != entries_.end();)
            it = frame_ - it->second.lastUsed > kKeep ? drop(it) : std::next(it);
    }
    if (bytes_ <= kBudget) return;
    std::vector<decltype(entries_)::iterator> unseen;
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.lastUsed + 1 < frame_) unseen.push_back(it);
    std::sort(unseen.begin(), unseen.end(),
              [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : unseen) {
        if (bytes_ <= kBudget) break;
        drop(it);
    }
}

}  // namespace engine
