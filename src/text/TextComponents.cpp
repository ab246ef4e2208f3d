#include "text/TextComponents.h"

#include "text/LanguageHandler.h"
#include "text/LanguageTools.h"
#include "text/PersianLang.h"

#include "platform/ui/Text.h"

void RegisterTextComponents(engine::ComponentRegistry& registry) {
    // Labels marked Persian draw through the game's own shaping. A line that arrives shaped
    // (a literal of the program's own, written in display form) is drawn as it is.
    engine::Text::SetShaper([](std::string_view line, std::string& out) {
        if (PersianLang::IsShaped(line))
            out.assign(line);
        else
            PersianLang::GetText(line, out);
    });
    registry.Register<PersianLang>("PersianLang");
    registry.Register<LanguageHandler>("LanguageHandler");
    registry.Register<LanguageTools::LanguageSystem>("LanguageTools.LanguageSystem");
}
