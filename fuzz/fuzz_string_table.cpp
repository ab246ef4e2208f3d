// The string table file, read from where the game reads it, then every word looked up in every
// language it has.
#include <cstdint>

#include "FuzzContent.h"
#include "platform/engine/Assets.h"
#include "text/LanguageTools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    fuzz::ScratchContent::Put(engine::ResourceAssetPath(LanguageTools::StringTable::kResourcePath),
                              data, size);
    const LanguageTools::StringTable table =
        LanguageTools::StringTable::Load(fuzz::ScratchContent::Root());
    for (const LanguageTools::LanguageClass& language : table.MyLanguage) {
        for (const LanguageTools::WordEntity& word : table.WordEntity)
            (void)language.Database.GetTranslation(word.WordTag);
        (void)language.Database.GetTranslation("no such word");
    }
    return 0;
}
