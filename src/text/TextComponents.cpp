/*
 * Ties component classes to the string keys the registry knows them by; the key for
 * `LanguageSystem` uses a dot for `::`.
 */
#include "text/TextComponents.h"

#include "text/LanguageHandler.h"
#include "text/LanguageTools.h"
#include "text/PersianLang.h"

void RegisterTextComponents(engine::ComponentRegistry& registry) {
    registry.Register<PersianLang>("PersianLang");
    registry.Register<LanguageHandler>("LanguageHandler");
    registry.Register<LanguageTools::LanguageSystem>("LanguageTools.LanguageSystem");
}
