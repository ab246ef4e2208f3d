#include "platform/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace engine {
namespace {

// Canvas y counts up from the bottom and SDL's counts down from the top, so a canvas y becomes
// kHeight - y.
constexpr float kHeight = Canvas::kReferenceHeight;
// Positions in the list FontsFor returns, not the font ids that serve as cache keys.
constexpr std::size_t kLabelFont = 0, kPersianFont = 1, kLatinFont = 2;

Uint8 Byte(float v) {
    // Rounds to nearest, so 0.5 gives 128. The clamp comes first, as a value out of range would
    // wrap in the cast.
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255));
}

bool IsArabicDigit(char32_t c) {
    // The Arabic-Indic digits and their Persian forms. FontFor asks for them separately from
    // right-to-left characters so that they too prefer the Persian font.
    return (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

// Whether any of the quad can fall on the canvas (a turned one is taken at its widest).
bool ReachesCanvas(const Quad& q) {
    Vec2 half{q.size.x / 2, q.size.y / 2};
    if (q.angle != 0) half.x = half.y = std::hypot(half.x, half.y);
    return q.center.x + half.x >= 0 && q.center.x - half.x <= Canvas::kReferenceWidth &&
           q.center.y + half.y >= 0 && q.center.y - half.y <= kHeight;
}

// Whether the quad lies over every pixel of the canvas (upright only).
bool CoversCanvas(const Quad& q) {
    const float halfW = std::abs(q.size.x) / 2, halfH = std::abs(q.size.y) / 2;
    return q.angle == 0 && q.center.x - halfW <= 0 &&
           q.center.x + halfW >= Canvas::kReferenceWidth && q.center.y - halfH <= 0 &&
           q.center.y + halfH >= kHeight;
}

// Whether `c` is drawn this frame at the alpha it has there.
bool Shows(const Component& c, float alpha) {
    return alpha > 0 && c.enabled() && !c.IsDestroyed() && c.gameObject().activeInHierarchy();
}

// Lists a canvas parent first, so children are drawn over their parent and later siblings over
// earlier ones. An inactive object takes its whole subtree out.
void CollectCanvas(const GameObject& o, std::vector<const GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (const auto& child : o.Children()) CollectCanvas(*child, out);
}

}  // namespace

// An absolute path that is opened directly, without FindFont. If it cannot be opened, its slot
// stays empty and the others take over.
const char* SdlRenderer::DefaultFontFile() {
    return "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
}

const char* SdlRenderer::FallbackFontFile() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path contentRoot)
    : renderer_(renderer),
      contentRoot_(contentRoot),
      images_(renderer, contentRoot),
      texts_(renderer) {}

void SdlRenderer::PreparePictures(World& world) {
    std::vector<std::pair<const Scene*, std::string>> scenes;
    for (const Scene* scene : world.Scenes()) scenes.emplace_back(scene, scene->name());
    if (scenes == scenes_ && scale_ == preparedScale_) return;
    // The renderer's first frame (the run's first, as its window or page opens) is shown as
    // soon as it can be: the pictures it does not show (off, or faded out as a splash
    // starts) are rasterised on the next frame, before anything can show them.
    const bool firstFrame = frame_ == 1;
    if (!firstFrame) {
        scenes_ = std::move(scenes);
        preparedScale_ = scale_;
    }
    // Every picture the loaded scenes name, shown or not yet (a conversation's portraits, a
    // panel that opens later), at the largest size it is drawn at as the scene stands, in
    // this frame's target pixels.
    std::map<std::string, Vec2, std::less<>> wanted;
    const auto want = [&](const std::string& path, Vec2 size, bool shown) {
        if (path.empty() || (firstFrame && !shown)) return;
        Vec2& w = wanted[path];
        if (std::isfinite(size.x) && std::isfinite(size.y))
            w = {std::max(w.x, size.x * scale_), std::max(w.y, size.y * scale_)};
    };
    const Camera* camera = Camera::main();
    const Placement view = camera ? camera->ScreenPlacement() : Placement{};
    const std::function<void(const GameObject&, const GameObject*)> visit =
        [&](const GameObject& o, const GameObject* canvas) {
            if (o.IsDestroyed()) return;  // gone at this frame's end, with its pictures
            if (const Canvas* c = o.GetComponent<Canvas>()) canvas = &c->gameObject();
            for (const auto& component : o.Components()) {
                if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
                    if (sprite->sprite.empty()) continue;
                    const Vec2 natural = images_.NaturalSize(sprite->sprite);
                    const Placement placed = view.Then(WorldPlacement(o));
                    want(sprite->sprite,
                         camera ? PlaceRect(placed, sprite->LocalRect(natural)).size : natural,
                         Shows(*sprite, sprite->color.a * DrawOrder::WorldAlphaOf(o)));
                } else if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                    if (image->sprite.empty() || !canvas) continue;
                    const Rect rect = UiLayout::RectOf(o);
                    const Canvas* root = canvas->GetComponent<Canvas>();
                    Vec2 size{rect.width, rect.height};
                    if (root->renderMode == Canvas::RenderMode::WorldSpace)
                        size = camera ? PlaceRect(view.Then(WorldPlacement(*canvas)), rect).size
                                      : Vec2{};
                    want(image->sprite, size,
                         Shows(*image, image->color.a * UiLayout::AlphaOf(o)) &&
                             image->fillAmount > 0);
                }
            }
            for (const auto& child : o.Children()) visit(*child, canvas);
        };
    for (const Scene* scene : world.Scenes()) {
        for (const auto& root : scene->Roots()) visit(*root, nullptr);
    }
    images_.Prepare(wanted);
}

void SdlRenderer::Draw(World& world, const Rect& viewport) {
    ++frame_;
    viewport_ = viewport;
    scale_ = viewport.width > 0 ? viewport.width / Canvas::kReferenceWidth : 1;
    PreparePictures(world);
    const Camera* camera = Camera::main();
    const Color clear = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    // Only the viewport: what is around it (a window's bars) belongs to the caller.
    const SDL_Rect clip{static_cast<int>(viewport.x), static_cast<int>(viewport.y),
                        static_cast<int>(viewport.width), static_cast<int>(viewport.height)};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderFillRect(renderer_, &clip);

    // What a screen picture over the whole canvas hides (the street under a visit's room,
    // anything under the black page of a load) is not drawn, and its pictures ask for nothing.
    const std::vector<GameObject*> screen = UiLayout::ScreenObjectsInDrawOrder(world);
    std::size_t first = 0;  // the first screen object drawn
    bool hidden = false;
    for (std::size_t i = screen.size(); i-- > 0 && !hidden;) {
        hidden = HidesCanvas(*screen[i]);
        if (hidden) first = i;
    }

    if (camera && !hidden) {
        const Placement view = camera->ScreenPlacement();
        for (const WorldDrawItem& item : DrawOrder::WorldItems(world)) {
            if (item.sprite) {
                DrawSprite(*item.sprite, view);
                continue;
            }
            const GameObject& root = item.canvas->gameObject();
            const Placement placed = view.Then(WorldPlacement(root));
            std::vector<const GameObject*> objects;
            CollectCanvas(root, objects);
            for (const GameObject* o : objects) DrawUiObject(*o, placed.Then(UiMotion(*o, false)));
        }
        if (showColliders) DrawColliders(world, *camera);
    }
    for (std::size_t i = first; i < screen.size(); ++i)
        DrawUiObject(*screen[i], UiMotion(*screen[i], true));
    SDL_RenderSetClipRect(renderer_, nullptr);

    images_.EndFrame(world.clock().unscaledTime);
    texts_.EndFrame();
    fonts_.EndFrame();
    if (frame_ % 30 == 0) {
        std::erase_if(layouts_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > 150; });
    }
}

void SdlRenderer::DrawColliders(World& world, const Camera& camera) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const PhysicsSystem::Outline& o : world.GetSystem<PhysicsSystem>().Outlines()) {
        const Vec2 lo = camera.WorldToScreen({o.rect.x, o.rect.y});
        const Vec2 hi = camera.WorldToScreen({o.rect.x + o.rect.width, o.rect.y + o.rect.height});
        const SDL_FRect r = ToTarget({lo.x, kHeight - hi.y, hi.x - lo.x, hi.y - lo.y});
        if (o.trigger)
            SDL_SetRenderDrawColor(renderer_, 40, 230, 90, 255);
        else
            SDL_SetRenderDrawColor(renderer_, 240, 70, 60, 255);
        SDL_RenderDrawRectF(renderer_, &r);
    }
}

bool SdlRenderer::HidesCanvas(const GameObject& o) {
    for (const auto& c : o.Components()) {
        // The cheap questions first: this is asked of every screen object, every frame.
        const auto* image = dynamic_cast<const Image*>(c.get());
        if (!image || image->color.a < 1 || image->fillAmount < 1) continue;
        if (!image->sprite.empty() && !images_.Opaque(image->sprite)) continue;
        const float alpha = image->color.a * UiLayout::AlphaOf(o);
        if (alpha >= 1 && Shows(*image, alpha) &&
            CoversCanvas(PlaceRect(UiMotion(o, true), UiLayout::RectOf(o))))
            return true;
    }
    return false;
}

// Draws the object's images and labels in component order, so a later component covers an earlier
// one. Its rectangle and alpha are worked out on first need and shared, and objects that have
// neither component skip that work.
void SdlRenderer::DrawUiObject(const GameObject& object, const Placement& placement) {
    std::optional<UiBox> box;
    const auto boxOf = [&]() -> const UiBox& {
        if (!box) box = UiBox{UiLayout::RectOf(object), UiLayout::AlphaOf(object)};
        return *box;
    };
    for (const auto& c : object.Components()) {
        if (!c->enabled() || c->IsDestroyed()) continue;
        if (const Image* image = dynamic_cast<const Image*>(c.get()))
            DrawImage(*image, placement, boxOf());
        else if (const Text* text = dynamic_cast<const Text*>(c.get()))
            DrawLabel(*text, placement, boxOf());
    }
}

namespace {

// The part [from, to] (fractions 0..1 of a destination side) of the source span that starts at
// `at` and is `length` long, mirrored when `flipped`, rounded to whole source pixels.
void CutSpan(int& at, int& length, float from, float to, bool flipped) {
    if (flipped) {
        const float f = from;
        from = 1 - to;
        to = 1 - f;
    }
    const int first = at + static_cast<int>(std::lround(from * static_cast<float>(length)));
    const int last = at + static_cast<int>(std::lround(to * static_cast<float>(length)));
    at = first;
    length = std::max(1, last - first);
}

// Cuts an upright rectangle and its source down to the part inside `bounds` (the canvas's
// viewport); false when nothing of it is inside. SDL's software renderer would otherwise scale
// a picture that crosses the edge through a scratch surface the size of the whole rectangle.
bool ClipUpright(SDL_FRect& dst, SDL_Rect& src, int flip, const Rect& bounds) {
    const float x0 = std::max(dst.x, bounds.x),
                x1 = std::min(dst.x + dst.w, bounds.x + bounds.width);
    const float y0 = std::max(dst.y, bounds.y),
                y1 = std::min(dst.y + dst.h, bounds.y + bounds.height);
    if (x1 <= x0 || y1 <= y0) return false;
    if (x0 == dst.x && x1 == dst.x + dst.w && y0 == dst.y && y1 == dst.y + dst.h) return true;
    CutSpan(src.x, src.w, (x0 - dst.x) / dst.w, (x1 - dst.x) / dst.w, flip & SDL_FLIP_HORIZONTAL);
    CutSpan(src.y, src.h, (y0 - dst.y) / dst.h, (y1 - dst.y) / dst.h, flip & SDL_FLIP_VERTICAL);
    dst = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// The same for a rectangle turned by `degrees` (clockwise, y down) about its centre: the part
// of it that can reach the canvas is found in the rectangle's own axes, and the rectangle is
// replaced by that part, turned the same way about its own centre. Source pixels are cut
// outwards, and the part grown to match, so nothing moves.
bool ClipTurned(SDL_FRect& dst, SDL_Rect& src, int flip, double degrees, const Rect& bounds) {
    const double a = degrees * 3.14159265358979323846 / 180;
    const double c = std::cos(a), s = std::sin(a);
    const double cx = dst.x + dst.w / 2.0, cy = dst.y + dst.h / 2.0;
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    const double left = bounds.x, top = bounds.y;
    const double right = left + bounds.width, bottom = top + bounds.height;
    for (const auto& [px, py] : {std::pair{left, top}, std::pair{right, top},
                                 std::pair{left, bottom}, std::pair{right, bottom}}) {
        // Into the rectangle's axes: turned back by the angle.
        const double dx = px - cx, dy = py - cy;
        const double local[2] = {dx * c + dy * s, -dx * s + dy * c};
        for (int i = 0; i < 2; ++i) {
            lo[i] = std::min(lo[i], local[i]);
            hi[i] = std::max(hi[i], local[i]);
        }
    }
    const double half[2] = {dst.w / 2.0, dst.h / 2.0};
    double from[2], to[2];
    for (int i = 0; i < 2; ++i) {
        from[i] = (std::max(lo[i], -half[i]) + half[i]) / (2 * half[i]);
        to[i] = (std::min(hi[i], half[i]) + half[i]) / (2 * half[i]);
        if (to[i] <= from[i]) return false;
    }
    if (from[0] <= 0 && from[1] <= 0 && to[0] >= 1 && to[1] >= 1) return true;
    int* at[2] = {&src.x, &src.y};
    int* length[2] = {&src.w, &src.h};
    const bool flipped[2] = {(flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0};
    double centre[2];
    double size[2];
    for (int i = 0; i < 2; ++i) {
        double f = from[i], t = to[i];
        if (flipped[i]) std::tie(f, t) = std::pair{1 - t, 1 - f};
        const double n = *length[i];
        const int first = static_cast<int>(std::floor(f * n));
        const int last = std::max(first + 1, static_cast<int>(std::ceil(t * n)));
        // Back to fractions of the rectangle, in its own (unmirrored) axes.
        double f2 = first / n, t2 = last / n;
        if (flipped[i]) std::tie(f2, t2) = std::pair{1 - t2, 1 - f2};
        *at[i] += first;
        *length[i] = last - first;
        centre[i] = ((f2 + t2) / 2 - 0.5) * 2 * half[i];
        size[i] = (t2 - f2) * 2 * half[i];
    }
    const double ox = cx + centre[0] * c - centre[1] * s;
    const double oy = cy + centre[0] * s + centre[1] * c;
    dst = {static_cast<float>(ox - size[0] / 2), static_cast<float>(oy - size[1] / 2),
           static_cast<float>(size[0]), static_cast<float>(size[1])};
    return true;
}

}  // namespace

SDL_FRect SdlRenderer::ToTarget(SDL_FRect r) const {
    return {viewport_.x + r.x * scale_, viewport_.y + r.y * scale_, r.w * scale_, r.h * scale_};
}

void SdlRenderer::DrawQuad(SDL_Texture* texture, const SDL_Rect* source, const Quad& q, Color color,
                           bool flipX, bool flipY, bool opaque) {
    if (!texture || q.size.x <= 0 || q.size.y <= 0 || color.a <= 0) return;
    SDL_FRect dst = ToTarget(
        {q.center.x - q.size.x / 2, kHeight - (q.center.y + q.size.y / 2), q.size.x, q.size.y});
    if (q.angle == 0) {
        // Whole-pixel edges keep text and pixel art sharp when nothing is rotated, and let
        // pictures laid side by side (a strip's tiles) meet without a seam at any scale.
        const float right = std::round(dst.x + dst.w), bottom = std::round(dst.y + dst.h);
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
        dst.w = right - dst.x;
        dst.h = bottom - dst.y;
    }
    int flip = SDL_FLIP_NONE;
    if (q.flipX != flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (q.flipY != flipY) flip |= SDL_FLIP_VERTICAL;
    const bool plain = q.angle == 0 && flip == SDL_FLIP_NONE;
    // Plain rectangles take the renderers' fast paths (the software one copies a turned or
    // mirrored picture through a scratch surface).
    if (texture == images_.White() && plain) {
        SDL_SetRenderDrawBlendMode(renderer_,
                                   color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b),
                               Byte(color.a));
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    SDL_Rect src{0, 0, 0, 0};
    if (source) {
        src = *source;
    } else if (SDL_QueryTexture(texture, nullptr, nullptr, &src.w, &src.h) != 0) {
        return;
    }
    if (q.angle == 0) {
        // Up to a pixel larger than where it goes, the picture is copied pixel for pixel: no
        // scaling (which the software renderer does through a scratch surface when it blends).
        // It may overlap its neighbour by that pixel, never leave a gap.
        const auto within = [](float drawn, int own) {
            return static_cast<float>(own) >= drawn && static_cast<float>(own) <= drawn + 1;
        };
        if (within(dst.w, src.w) && within(dst.h, src.h)) {
            dst.w = static_cast<float>(src.w);
            dst.h = static_cast<float>(src.h);
        }
        if (!ClipUpright(dst, src, flip, viewport_)) return;
    } else if (!ClipTurned(dst, src, flip, -q.angle, viewport_)) {
        return;
    }
    SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(texture, Byte(color.a));
    SDL_SetTextureBlendMode(texture,
                            opaque && color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (plain) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    // Canvas angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, -q.angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawPicture(const ImageCache::Picture& picture, const SDL_Rect* source,
                              const Quad& quad, Color color, bool flipX, bool flipY) {
    const SDL_Rect whole{0, 0, static_cast<int>(picture.rasterSize.x),
                         static_cast<int>(picture.rasterSize.y)};
    const SDL_Rect from = source ? *source : whole;
    // A picture that names no kept part (made at run time) keeps all of it.
    const SDL_Rect trim = picture.trim.w > 0 && picture.trim.h > 0 ? picture.trim : whole;
    SDL_Rect kept;
    if (from.w <= 0 || from.h <= 0 || !SDL_IntersectRect(&from, &trim, &kept)) return;
    Quad part = quad;
    if (!SDL_RectEquals(&kept, &from)) {
        // Where the kept part falls in the quad, as fractions of its sides from its left and
        // its top, mirrored as the picture is drawn; then placed in the quad's turned axes.
        const auto span = [](int at, int length, int fromAt, int fromLength, bool mirrored) {
            float lo = static_cast<float>(at - fromAt) / static_cast<float>(fromLength);
            float hi = static_cast<float>(at + length - fromAt) / static_cast<float>(fromLength);
            if (mirrored) std::tie(lo, hi) = std::pair{1 - hi, 1 - lo};
            return std::pair{lo, hi};
        };
        const auto [u0, u1] = span(kept.x, kept.w, from.x, from.w, quad.flipX != flipX);
        const auto [v0, v1] = span(kept.y, kept.h, from.y, from.h, quad.flipY != flipY);
        const float x = ((u0 + u1) / 2 - 0.5f) * quad.size.x;
        const float y = (0.5f - (v0 + v1) / 2) * quad.size.y;  // rows run down, y up
        const float a = quad.angle * 3.14159265358979f / 180;
        part.center = {quad.center.x + x * std::cos(a) - y * std::sin(a),
                       quad.center.y + x * std::sin(a) + y * std::cos(a)};
        part.size = {(u1 - u0) * quad.size.x, (v1 - v0) * quad.size.y};
    }
    // Into the texture's pixels: the same as the kept part's, or one column or row standing
    // for all of them.
    const auto texelSpan = [](int at, int length, int whole, int texels, int& outAt,
                              int& outLength) {
        if (texels <= 0 || texels == whole) {
            outAt = at;
            outLength = length;
            return;
        }
        outAt = std::min(texels - 1, at * texels / whole);
        outLength = std::clamp((at + length) * texels / whole - outAt, 1, texels - outAt);
    };
    SDL_Rect texel;
    texelSpan(kept.x - trim.x, kept.w, trim.w, picture.texels.x, texel.x, texel.w);
    texelSpan(kept.y - trim.y, kept.h, trim.h, picture.texels.y, texel.y, texel.h);
    DrawQuad(picture.texture, &texel, part, color, flipX, flipY, picture.opaque);
}

void SdlRenderer::DrawImage(const Image& image, const Placement& placement, const UiBox& box) {
    Color color = image.color;
    color.a *= box.alpha;
    if (color.a <= 0 || image.fillAmount <= 0) return;
    const FillPart part = FillOf(box.rect, image.fillAmount, image.fillOrigin);
    const Quad quad = PlaceRect(placement, part.rect);
    if (image.sprite.empty()) {
        DrawQuad(images_.White(), nullptr, quad, color);
        return;
    }
    // The whole picture's drawn size decides how finely an SVG is rasterised.
    const Quad whole = PlaceRect(placement, box.rect);
    const ImageCache::Picture picture = images_.Get(image.sprite, whole.size * scale_);
    if (!picture.texture) {
        DrawQuad(images_.White(), nullptr, quad, {1, 0, 1, color.a});
        return;
    }
    const Vec2 raster = picture.rasterSize;
    const SDL_Rect source{
        static_cast<int>(std::lround(part.source.x * raster.x)),
        static_cast<int>(std::lround(part.source.y * raster.y)),
        std::max(1, static_cast<int>(std::lround(part.source.width * raster.x))),
        std::max(1, static_cast<int>(std::lround(part.source.height * raster.y)))};
    DrawPicture(picture, &source, quad, color, false, false);
}

void SdlRenderer::DrawSprite(const SpriteRenderer& sprite, const Placement& camera) {
    const GameObject& o = sprite.gameObject();
    Color color = sprite.color;
    color.a *= DrawOrder::WorldAlphaOf(o);
    if (color.a <= 0) return;
    const Placement placed = camera.Then(WorldPlacement(o));
    const int tiles = std::max(1, sprite.tileCount);
    if (sprite.sprite.empty()) {
        for (int tile = 0; tile < tiles; ++tile)
            DrawQuad(images_.White(), nullptr,
                     PlaceRect(placed, sprite.LocalTile({100, 100}, tile)), color, sprite.flipX,
                     sprite.flipY);
        return;
    }
    const Vec2 natural = images_.NaturalSize(sprite.sprite);
    // Wholly outside the canvas, it is not drawn: its picture is not asked for, so a packed
    // one the camera has left behind keeps no texture.
    bool inView = false;
    for (int tile = 0; tile < tiles && !inView; ++tile)
        inView = ReachesCanvas(PlaceRect(placed, sprite.LocalTile(natural, tile)));
    if (!inView) return;
    const Quad first = PlaceRect(placed, sprite.LocalRect(natural));
    const ImageCache::Picture picture = images_.Get(sprite.sprite, first.size * scale_);
    for (int tile = 0; tile < tiles; ++tile) {
        if (!picture.texture) {
            const Quad box = PlaceRect(placed, sprite.LocalTile({100, 100}, tile));
            DrawQuad(images_.White(), nullptr, box, {1, 0, 1, color.a});
            continue;
        }
        DrawPicture(picture, nullptr, PlaceRect(placed, sprite.LocalTile(natural, tile)), color,
                    sprite.flipX, sprite.flipY);
    }
}

// Looks in the content folder first, then among the installed fonts. The answer is remembered per
// name, including an empty path for a font not found, so the directory walk and the error message
// happen once for each name.
std::filesystem::path SdlRenderer::FindFont(const std::string& name) {
    if (auto it = fontFiles_.find(name); it != fontFiles_.end()) return it->second;
    std::filesystem::path found;
    std::error_code ec;
    if (const auto asset = ResolveAsset(contentRoot_, name);
        !asset.empty() && std::filesystem::is_regular_file(asset, ec)) {
        found = asset;
    } else {
        // An installed font by file name, with or without its extension.
        const std::filesystem::path root = "/usr/share/fonts";
        // Folders in the name are dropped for this search, so "fonts/Foo.ttf" looks for "Foo.ttf".
        const std::filesystem::path wanted = std::filesystem::path(name).filename();
        // The error_code forms keep unreadable or absent folders from throwing; an error ends the
        // walk and leaves the font not found.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::filesystem::path& p = it->path();
            // "DejaVuSans.ttf" matches by file name and "DejaVuSans" by stem.
            if (p.filename() == wanted || p.stem() == wanted) {
                found = p;
                break;
            }
        }
        if (found.empty()) Log::Error("Font: no font \"" + name + "\"; using the default");
    }
    fontFiles_[name] = found;
    return found;
}

std::vector<SdlRenderer::FontChoice> SdlRenderer::FontsFor(const Text& text, int fontSize) {
    const int size = std::clamp(fontSize, 1, 1000);
    std::vector<FontChoice> fonts(3);
    auto open = [&](std::size_t slot, const std::filesystem::path& file) {
        if (file.empty()) return;
        fonts[slot].font = fonts_.Get(file, size);
        if (!fonts[slot].font) return;
        auto key = std::make_pair(file.string(), size);
        auto it = fontIds_.find(key);
        if (it == fontIds_.end())
            it = fontIds_.emplace(key, static_cast<int>(fontIds_.size())).first;
        fonts[slot].id = it->second;
    };
    if (!text.font.empty()) open(kLabelFont, FindFont(text.font));
    open(kPersianFont, DefaultFontFile());
    open(kLatinFont, FallbackFontFile());
    return fonts;
}

int SdlRenderer::FontFor(const std::vector<FontChoice>& fonts, char32_t c) const {
    // A space has no preference and gives -1, so it does not force a change of font.
    if (c == ' ') return -1;
    const bool persian = TextLayout::IsRightToLeft(c) || IsArabicDigit(c);
    // The label's own font comes first, then the one suited to the script: a Persian letter tries
    // label, Persian, Latin, and an "A" tries label, Latin, Persian.
    const std::size_t order[3] = {kLabelFont, persian ? kPersianFont : kLatinFont,
                                  persian ? kLatinFont : kPersianFont};
    for (std::size_t slot : order) {
        if (fonts[slot].font && TTF_GlyphIsProvided32(fonts[slot].font, c))
            return static_cast<int>(slot);
    }
    // No font has it: the preferred one draws its "missing glyph" box.
    for (std::size_t slot : order) {
        if (fonts[slot].font) return static_cast<int>(slot);
    }
    return -1;
}

const SdlRenderer::LaidOutText& SdlRenderer::Layout(const Text& text,
                                                    const std::vector<FontChoice>& fonts,
                                                    float width) {
    const std::string& shown = text.Shown();
    std::string key = shown;
    key += '\x1f';
    for (const FontChoice& f : fonts) key += std::to_string(f.id) + ",";
    key += text.wrap ? "w" + std::to_string(std::lround(width)) : "o";
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        auto fontFor = [&](char32_t c) { return FontFor(fonts, c); };
        auto runsOf = [&](std::string_view line) {
            std::vector<TextRun> runs;
            for (TextLayout::Run& r : TextLayout::SplitRuns(line, fontFor)) {
                // A line of spaces only has no font of its own; any open one draws it.
                if (!fonts[static_cast<std::size_t>(r.font)].font) {
                    for (std::size_t slot = 0; slot < fonts.size(); ++slot) {
                        if (fonts[slot].font) r.font = static_cast<int>(slot);
                    }
                }
                TTF_Font* font = fonts[static_cast<std::size_t>(r.font)].font;
                const float w = font ? static_cast<float>(TextCache::Width(font, r.text)) : 0;
                runs.push_back({std::move(r.text), r.font, w});
            }
            return runs;
        };
        auto measure = [&](std::string_view piece) {
            float w = 0;
            for (const TextRun& r : runsOf(piece)) w += r.width;
            return w;
        };
        LaidOutText laid;
        for (const std::string& line : TextLayout::BreakLines(shown, width, text.wrap, measure)) {
            TextLine l;
            l.runs = runsOf(line);
            for (const TextRun& r : l.runs) l.width += r.width;
            laid.lines.push_back(std::move(l));
        }
        it = layouts_.emplace(std::move(key), std::move(laid)).first;
    }
    it->second.lastUsed = frame_;
    return it->second;
}

SdlRenderer::LabelBlock SdlRenderer::BlockAt(const Text& text, int fontSize, Vec2 size) {
    LabelBlock b;
    b.fontSize = std::clamp(fontSize, 1, 1000);
    b.fonts = FontsFor(text, b.fontSize);
    if (!b.fonts[kLabelFont].font && !b.fonts[kPersianFont].font && !b.fonts[kLatinFont].font)
        return b;
    b.laid = &Layout(text, b.fonts, size.x);

    // Lines share one baseline grid that the fonts the label uses set. The Persian font keeps
    // room for stacked marks far above and below its letters; capped near the letters' own
    // reach, lines sit as close as they are read.
    const float em = static_cast<float>(b.fontSize);
    float descent = 0;
    float widest = 0;
    for (const TextLine& line : b.laid->lines) {
        widest = std::max(widest, line.width);
        for (const TextRun& r : line.runs) {
            TTF_Font* f = b.fonts[static_cast<std::size_t>(r.font)].font;
            b.ascent =
                std::max(b.ascent, std::min(static_cast<float>(TTF_FontAscent(f)), 1.1f * em));
            descent =
                std::min(descent, std::max(static_cast<float>(TTF_FontDescent(f)), -0.5f * em));
        }
    }
    b.fontHeight = b.ascent - descent;
    b.lineHeight = b.fontHeight * text.lineSpacing;
    const auto count = static_cast<float>(b.laid->lines.size());
    const float height = count > 0 ? (count - 1) * b.lineHeight + b.fontHeight : 0;
    // Half a unit of slack for rounding: a text laid out to the rectangle fits it.
    b.fits = widest <= size.x + 0.5f && height <= size.y + 0.5f;
    return b;
}

SdlRenderer::LabelBlock SdlRenderer::FittedBlock(const Text& text, Vec2 size) {
    LabelBlock b = BlockAt(text, text.fontSize, size);
    const int smallest = std::clamp(text.minFontSize, 1, 1000);
    // A size at a time: a label that must shrink is a short one (a title, a task).
    for (int s = b.fontSize - 1; b.laid && !b.fits && text.minFontSize > 0 && s >= smallest; --s)
        b = BlockAt(text, s, size);
    return b;
}

SdlRenderer::LabelFit SdlRenderer::FitLabel(const Text& text, Vec2 size) {
    const LabelBlock b = FittedBlock(text, size);
    return {b.fontSize, b.fits};
}

void SdlRenderer::DrawLabel(const Text& text, const Placement& placement, const UiBox& box) {
    if (text.Shown().empty()) return;
    Color color = text.color;
    color.a *= box.alpha;
    if (color.a <= 0) return;
    const Rect& rect = box.rect;
    const LabelBlock block = FittedBlock(text, {rect.width, rect.height});
    if (!block.laid) return;
    const std::vector<FontChoice>& fonts = block.fonts;
    const LaidOutText& laid = *block.laid;
    const float ascent = block.ascent;
    const float lineHeight = block.lineHeight;
    const int count = static_cast<int>(laid.lines.size());
    const float top =
        TextLayout::BlockTop(text.alignment, rect, count, lineHeight, block.fontHeight);
    // Laid out at the label's size in canvas units; drawn with the same fonts at the size the
    // viewport shows them, so a run is copied pixel for pixel (unless the label itself is
    // scaled or turned: its animations would otherwise open a font at every size they pass).
    const int drawnSize = std::clamp(
        static_cast<int>(std::lround(static_cast<float>(block.fontSize) * scale_)), 1, 1000);
    const std::vector<FontChoice> drawnFonts =
        drawnSize == block.fontSize ? fonts : FontsFor(text, drawnSize);
    const float unitsPerPixel = drawnSize == block.fontSize ? 1 : 1 / scale_;
    for (int i = 0; i < count; ++i) {
        const TextLine& line = laid.lines[static_cast<std::size_t>(i)];
        const float baseline = top - static_cast<float>(i) * lineHeight - ascent;
        float x = TextLayout::LineLeft(text.alignment, rect, line.width);
        for (const TextRun& r : line.runs) {
            const FontChoice& f = drawnFonts[static_cast<std::size_t>(r.font)];
            const TextCache::Run run = f.font ? texts_.Get(f.font, f.id, r.text) : TextCache::Run{};
            if (run.texture) {
                const float runTop =
                    baseline + static_cast<float>(TTF_FontAscent(f.font)) * unitsPerPixel;
                const float height = static_cast<float>(run.height) * unitsPerPixel;
                const Rect local{x, runTop - height, static_cast<float>(run.width) * unitsPerPixel,
                                 height};
                DrawQuad(run.texture, nullptr, PlaceRect(placement, local), color);
            }
            x += r.width;
        }
    }
}

}  // namespace engine
