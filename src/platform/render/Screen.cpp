/*
 * Keeps the window size in variables shared by the whole process, starting at the reference size.
 */
#include "platform/render/Screen.h"

namespace engine {
namespace {

constexpr int kReferenceWidth = 1920;
constexpr int kReferenceHeight = 1080;
int width_ = kReferenceWidth;
int height_ = kReferenceHeight;

}  // namespace

int Screen::width() {
    return width_;
}

int Screen::height() {
    return height_;
}

void Screen::SetSize(int width, int height) {
    // One bad dimension rejects both, so the stored size stays positive.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
}

void Screen::Reset() {
    width_ = kReferenceWidth;
    height_ = kReferenceHeight;
}

}  // namespace engine
