#pragma once

#include <string>
#include <string_view>

#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "text/PersianChar.h"

// The scene's front to Persian shaping. The conversion needs no state, so every operation is
// also reachable without a scene: `PersianLang::GetText(line)`.
class PersianLang : public engine::Component, public Registered<PersianLang> {
public:
    void Awake() override;
    void OnDestroy() override;

    static const PersianChar convertor;

    // A logical-order line in presentation forms and visual order. UTF-8 in and out; invalid
    // sequences become U+FFFD; null or "" give "".
    static std::string GetText(std::string_view text);
    static std::string GetText(const char* text);
    static std::u16string GetText(std::u16string_view text);
    // Reuses `out`'s storage: the dialogue converts its visible line on every frame.
    static void GetText(std::string_view text, std::string& out);

    // Whether `text` holds Arabic presentation forms (U+FB50-U+FDFF, U+FE70-U+FEFF), that is,
    // has been shaped already: shaping it again would only reverse it.
    static bool IsShaped(std::string_view text);

    // Pieces separated by "$", last piece first, each followed by a line break, so that GetText
    // of the result shows them top to bottom in text order. Null or "" give "".
    static std::string GetLines(std::string_view text);
    static std::string GetLines(const char* text);
};
