#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Reflect.h"

// The game's language: set once when the handler starts, from the saved choice or, on a first
// run, from the scene's default, which is saved at once. Turns a text key into the text to show
// and its two layout flags; the keys of dialogue lines are the texts themselves.
class LanguageHandler : public engine::Component, public Registered<LanguageHandler> {
public:
    enum class Language : int { Persian = 0, English = 1, French = 2, German = 3, Spanish = 4 };
    static constexpr int kLanguageCount = 5;

    struct TranslatedText {
        std::string Text;
        bool IsAlignRight = false;
        bool RTLRequired = false;
    };

    struct TempText {
        std::string ID;
        std::string Text;
        static void Describe(engine::Fields<TempText>& f) {
            f.Field("ID", &TempText::ID).Field("Text", &TempText::Text);
        }
    };

    LanguageHandler() = default;
    // A copy is a handler of its own: the scene-set values, none of the subscribers.
    LanguageHandler(const LanguageHandler& other);

    // Raised after every change, with the new language.
    engine::Event<Language> OnChangeLanguage;
    // Scene-set: the default for a first run.
    Language CurrentLanguage = Language::Persian;
    bool CanSelectLanguage = false;  // scene-set; the game does not read it
    // True when no language had been saved before this run (set by reading SavedLanguage).
    bool FirstTimeInitLanguage = false;
    std::vector<TempText> TempList;  // scene-set; the lookup does not consult it

    // A scene default that names no language is replaced by Persian, with one error line.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The saved choice, or CurrentLanguage when none was saved. A stored value that names no
    // language (a damaged or foreign store) reads as CurrentLanguage too, with one log line.
    Language SavedLanguage();
    void SavedLanguage(Language value);

    void ChangeLangauge(Language l);
    void Save();
    TranslatedText GetTranslatedText(std::string_view textID) const;

    static bool IsLanguage(int value) { return value >= 0 && value < kLanguageCount; }

    static void Describe(engine::Fields<LanguageHandler>& f) {
        f.Field("CurrentLanguage", &LanguageHandler::CurrentLanguage)
            .Field("CanSelectLanguage", &LanguageHandler::CanSelectLanguage)
            .Field("TempList", &LanguageHandler::TempList)
            .Action("ChangeLangauge", &LanguageHandler::ChangeLangauge)
            .Action("Save", &LanguageHandler::Save);
    }
};

namespace engine {
template <>
struct EnumNames<LanguageHandler::Language> {
    static constexpr std::array<std::string_view, 5> names{"Persian", "English", "French", "German",
                                                           "Spanish"};
    // A scene default past the names reaches the handler, which reports it and uses Persian.
    static constexpr bool anyNumber = true;
};
}  // namespace engine
