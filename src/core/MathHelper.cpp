#include "core/MathHelper.h"

std::string MathHelper::GetStringWithComma(int32_t n) {
    // Widened first: the magnitude of INT32_MIN does not fit an int32.
    const int64_t wide = n;
    const std::string digits = std::to_string(wide < 0 ? -wide : wide);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (n < 0) text += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string MathHelper::GetTimeString(int32_t totalSeconds) {
    // A finished countdown can arrive a little below zero; it reads as finished.
    int32_t seconds = totalSeconds < 0 ? 0 : totalSeconds;
    std::string text;
    if (seconds > 3600) {
        text += std::to_string(seconds / 3600);
        text += ':';
        seconds %= 3600;
    }
    text += std::to_string(seconds / 60);
    text += "':";
    const int32_t rest = seconds % 60;
    text += static_cast<char>('0' + rest / 10);
    text += static_cast<char>('0' + rest % 10);
    text += '"';
    return text;
}
