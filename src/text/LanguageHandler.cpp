/*
 * Keeps the current language in step with the saved preference and tells subscribers when it is
 * set. Awake makes the scene's default valid, then Start reads the saved choice and passes it
 * through ChangeLangauge, which stores it and raises the event. Text lookup only reads
 * CurrentLanguage.
 */
#include "text/LanguageHandler.h"

#include "core/SavedKeys.h"
#include "platform/engine/Log.h"
#include "platform/store/Preferences.h"

// A new data member must be added to this list too, or copies get its default value.
LanguageHandler::LanguageHandler(const LanguageHandler& other)
    : engine::Component(other),
      Registered(other),
      CurrentLanguage(other.CurrentLanguage),
      CanSelectLanguage(other.CanSelectLanguage),
      FirstTimeInitLanguage(other.FirstTimeInitLanguage),
      TempList(other.TempList) {}

void LanguageHandler::Awake() {
    Register(*this);
    // Must hold before Start, because SavedLanguage falls back on CurrentLanguage.
    if (IsLanguage(static_cast<int>(CurrentLanguage))) return;
    engine::Log::Error("LanguageHandler: the scene's default " +
                       std::to_string(static_cast<int>(CurrentLanguage)) +
                       " is no language; using Persian");
    CurrentLanguage = Language::Persian;
}

void LanguageHandler::OnDestroy() {
    Unregister(*this);
}

void LanguageHandler::Start() {
    ChangeLangauge(SavedLanguage());
}

LanguageHandler::Language LanguageHandler::SavedLanguage() {
    const int32_t saved =
        store::Preferences::Protected().GetInt(SavedKeys::Languege, SavedKeys::LanguegeDefault);
    if (saved == SavedKeys::LanguegeDefault) {
        FirstTimeInitLanguage = true;
        return CurrentLanguage;
    }
    // A damaged value still counts as an earlier save, so this is no first run.
    FirstTimeInitLanguage = false;
    if (!IsLanguage(saved)) {
        engine::Log::Error("Languege: saved value " + std::to_string(saved) +
                           " is no language; using the default " +
                           std::to_string(static_cast<int>(CurrentLanguage)));
        return CurrentLanguage;
    }
    return static_cast<Language>(saved);
}

void LanguageHandler::SavedLanguage(Language value) {
    store::Preferences::Protected().SetInt(SavedKeys::Languege, static_cast<int32_t>(value));
}

void LanguageHandler::ChangeLangauge(Language l) {
    // A scene file or a bound action can carry any number.
    if (!IsLanguage(static_cast<int>(l))) {
        engine::Log::Error("ChangeLangauge: " + std::to_string(static_cast<int>(l)) +
                           " is no language; kept " +
                           std::to_string(static_cast<int>(CurrentLanguage)));
        return;
    }
    // The field and the store are updated before the event, so a subscriber that reads either sees
    // the new language. Choosing the current language again also saves and raises.
    CurrentLanguage = l;
    SavedLanguage(l);
    OnChangeLanguage.Raise(l);
}

void LanguageHandler::Save() {
    SavedLanguage(CurrentLanguage);
}

// The key itself is returned as the text; both layout flags are true for Persian only.
LanguageHandler::TranslatedText LanguageHandler::GetTranslatedText(std::string_view textID) const {
    const bool persian = CurrentLanguage == Language::Persian;
    return {std::string(textID), persian, persian};
}
