/*
 * Turns anchors, pivot and size into a rectangle, and solves the same equation backwards for the
 * anchored position. Both methods place the anchor reference point alike, so a change to one must
 * be made in the other.
 */
#include "platform/ui/RectTransform.h"

namespace engine {

Rect RectTransform::Layout(const Rect& parent) const {
    const float x0 = parent.x + parent.width * anchorMin.x;
    const float y0 = parent.y + parent.height * anchorMin.y;
    const float x1 = parent.x + parent.width * anchorMax.x;
    const float y1 = parent.y + parent.height * anchorMax.y;
    // Anchors 0 to 1 in a 1920 wide parent with sizeDelta.x -40 give w 1880, px 960 and x 20.
    const float w = (x1 - x0) + sizeDelta.x;
    const float h = (y1 - y0) + sizeDelta.y;
    // The pivot sits at the anchor reference point plus the anchored position.
    const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
    const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Vec2 RectTransform::AnchoredPositionFor(Vec2 point, const Rect& parent) const {
    const float x0 = parent.x + parent.width * anchorMin.x;
    const float y0 = parent.y + parent.height * anchorMin.y;
    const float x1 = parent.x + parent.width * anchorMax.x;
    const float y1 = parent.y + parent.height * anchorMax.y;
    return {point.x - (x0 + (x1 - x0) * pivot.x), point.y - (y0 + (y1 - y0) * pivot.y)};
}

}  // namespace engine
