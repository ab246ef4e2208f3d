/*
 * Lends screen-edge arrows and aims them from the player toward their targets. GetArrow records an
 * arrow as lent, and the borrower then calls Active to give it a target and tint; ReleaseArrow
 * clears the target, hides the arrow and frees it for the next borrower. In between, LateUpdate
 * passes the current positions to Point, which works out the side, picture, angle and size afresh.
 */
#include "interaction/Story_ItemArrows.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "interaction/StreetHost.h"

// The authored size is kept as the base because Point overwrites sizeDelta; scaling the current
// size instead would compound from frame to frame.
void Story_ItemArrow::Awake() {
    if (_visualRect) visualSize_ = _visualRect->sizeDelta;
}

void Story_ItemArrow::Active(engine::GameObject& target, bool isGamePlay) {
    gameObject().SetActive(true);
    _target = &target;
    const engine::Color tint = isGamePlay ? GamePlayColor : NormalColor;
    for (const auto& image : _images) {
        if (image) image->color = tint;
    }
}

void Story_ItemArrow::Deactive() {
    _target = nullptr;
    gameObject().SetActive(false);
}

void Story_ItemArrow::LateUpdate() {
    StreetHost* host = StreetHost::Instance();
    if (!_target || !host) return;
    Point(host->PlayerPosition(), _target->transform.position());
}

// Here p is the player and q the target. With p at (0, 0), q at (5, 5) and maxDistance 10, d is
// (-5, -5) and the angle 45 degrees; the arrow sits at the right edge, 56 units in, and far is
// 0.5, so the scale is 4 + (2 - 4) * 0.5 = 3.
void Story_ItemArrow::Point(engine::Vec2 p, engine::Vec2 q) {
    const engine::Vec2 d{p.x - q.x, p.y - q.y};
    // Signed angle from (-1, 0) to d, counter-clockwise positive.
    angle = std::atan2(-d.y, -d.x) * 180.0f / std::numbers::pi_v<float>;
    transform().localRotation = angle;
    // Equal x positions count as left.
    const bool right = p.x < q.x;
    for (const auto& image : _images) {
        if (image) image->sprite = right ? RightSprite : LeftSprite;
    }
    if (_myRect) {
        const float side = right ? 1.0f : 0.0f;
        _myRect->anchorMin = {side, 0.5f};
        _myRect->anchorMax = {side, 0.5f};
        _myRect->anchoredPosition.x = right ? -kEdgeInset : kEdgeInset;
    }
    // Only the horizontal distance counts, capped at 1. A maxDistance of zero or less is treated
    // as far away, which avoids the division and gives the smaller scale.
    const float far = maxDistance > 0 ? std::min(1.0f, std::abs(p.x - q.x) / maxDistance) : 1.0f;
    scale = kNearScale + (kFarScale - kNearScale) * far;
    if (_visualRect) _visualRect->sizeDelta = visualSize_ * scale;
}

void Story_ItemArrow::Describe(engine::Fields<Story_ItemArrow>& f) {
    f.Field("_myRect", &Story_ItemArrow::_myRect)
        .Field("_visualRect", &Story_ItemArrow::_visualRect)
        .Field("maxDistance", &Story_ItemArrow::maxDistance)
        .Field("_images", &Story_ItemArrow::_images)
        .Field("NormalColor", &Story_ItemArrow::NormalColor)
        .Field("GamePlayColor", &Story_ItemArrow::GamePlayColor)
        .Field("RightSprite", &Story_ItemArrow::RightSprite)
        .Field("LeftSprite", &Story_ItemArrow::LeftSprite);
}

void Story_ItemArrows::Awake() {
    Register(*this);
    _activeArrow.clear();
}

void Story_ItemArrows::OnDestroy() {
    Unregister(*this);
}

Story_ItemArrow* Story_ItemArrows::GetArrow() {
    for (const auto& arrow : _arrows) {
        if (!arrow) continue;
        if (std::find(_activeArrow.begin(), _activeArrow.end(), arrow) != _activeArrow.end())
            continue;
        // Recorded before it is returned, so the next caller gets a different arrow; a null result
        // means that none is free.
        _activeArrow.push_back(arrow);
        return arrow.Get();
    }
    return nullptr;
}

void Story_ItemArrows::ReleaseArrow(Story_ItemArrow& arrow) {
    arrow.Deactive();
    std::erase_if(_activeArrow, [&arrow](const auto& a) { return !a || a == &arrow; });
}

// Only the alpha changes: lent arrows stay lent and keep following their targets while invisible.
void Story_ItemArrows::SetVisibily(bool active) {
    if (_canvasGroup) _canvasGroup->alpha = active ? 1.0f : 0.0f;
}

void Story_ItemArrows::Describe(engine::Fields<Story_ItemArrows>& f) {
    f.Field("_arrows", &Story_ItemArrows::_arrows)
        .Field("_canvasGroup", &Story_ItemArrows::_canvasGroup)
        .Action("SetVisibily", &Story_ItemArrows::SetVisibily)
        .Order(-50);
}
