/*
 * Turns two saved integers into a typing pace and a text size. LetterSeconds and SizeFactor go
 * through the getters, so nothing is cached here.
 */
#include "core/ReadingSettings.h"

#include "core/SavedKeys.h"
#include "platform/store/Preferences.h"

namespace ReadingSettings {

Speed TextSpeed() {
    const std::int32_t v = store::Preferences::Plain().GetInt(
        SavedKeys::TextSpeed, static_cast<std::int32_t>(Speed::Normal));
    // Checked before the cast, so LetterSeconds switches on named speeds only.
    if (v < static_cast<std::int32_t>(Speed::Slow) || v > static_cast<std::int32_t>(Speed::Instant))
        return Speed::Normal;
    return static_cast<Speed>(v);
}

void SetTextSpeed(Speed speed) {
    store::Preferences::Plain().SetInt(SavedKeys::TextSpeed, static_cast<std::int32_t>(speed));
}

bool LargeText() {
    // Exactly 1 means large; a missing entry or another number means normal.
    return store::Preferences::Plain().GetInt(SavedKeys::LargeText, 0) == 1;
}

void SetLargeText(bool large) {
    store::Preferences::Plain().SetInt(SavedKeys::LargeText, large ? 1 : 0);
}

// With 0.05 given, Slow yields 0.1 and Fast 0.025.
float LetterSeconds(float normalSeconds) {
    switch (TextSpeed()) {
        case Speed::Slow:
            return normalSeconds * 2;
        case Speed::Normal:
            return normalSeconds;
        case Speed::Fast:
            return normalSeconds / 2;
        case Speed::Instant:
            return 0;
    }
    return normalSeconds;
}

float SizeFactor() {
    return LargeText() ? kLargeFactor : 1.0f;
}

}  // namespace ReadingSettings
