#pragma once

// ICU as the independent reference of our shaping and ordering: its Arabic shaping, and its
// bidirectional algorithm for a right-to-left paragraph with mirroring.
#include <unicode/ubidi.h>
#include <unicode/ushape.h>

#include <string>

namespace icuref {

// u_shapeArabic's letter shaping, logical order in and out.
inline std::u16string Shape(const std::u16string& in, UErrorCode& err) {
    std::u16string out(in.size() + 1, u'\0');
    const int32_t n = u_shapeArabic(
        reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()),
        reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
        U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK | U_SHAPE_TEXT_DIRECTION_LOGICAL, &err);
    out.resize(U_SUCCESS(err) ? static_cast<std::size_t>(n) : 0);
    return out;
}

// ubidi's visual order of one right-to-left paragraph, mirrored characters mirrored.
inline std::u16string Reorder(const std::u16string& logical, UErrorCode& err) {
    UBiDi* bidi = ubidi_open();
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(logical.data()),
                  static_cast<int32_t>(logical.size()), UBIDI_RTL, nullptr, &err);
    std::u16string out(logical.size() + 1, u'\0');
    const int32_t n =
        ubidi_writeReordered(bidi, reinterpret_cast<UChar*>(out.data()),
                             static_cast<int32_t>(out.size()), UBIDI_DO_MIRRORING, &err);
    ubidi_close(bidi);
    out.resize(U_SUCCESS(err) ? static_cast<std::size_t>(n) : 0);
    return out;
}

}  // namespace icuref
