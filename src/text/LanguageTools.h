#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

// Word lists per language, kept as a data asset for the content's authors and tools; the
// dialogue path does not consult them. The asset (content/data/LanguageSystem/StringTable.json)
// lists the languages with their layout flags, then each word once with its text per language
// (by the language's abbreviation). Persian words of the UI and Names categories are stored
// already shaped, in visual order, as labels show them; Dialogues words in logical order.
namespace LanguageTools {

enum class LanguageType : int { English = 0, Persian = 1 };
enum class CategoryType : int { UI = 0, Dialogues = 1, Names = 2 };

struct WordEntity {
    std::string WordTag;
    CategoryType Category = CategoryType::UI;
};

class Language {
public:
    struct Word : WordEntity {
        std::string Translation;
    };

    std::vector<Word> Words;

    // The first word tagged `tag`; none, with an error line, when there is no such word.
    std::optional<std::string> GetTranslation(std::string_view tag) const;
};

struct LanguageClass {
    std::string Name;
    std::string AbbreviationName;
    LanguageType Type = LanguageType::English;
    Language Database;
    // How labels lay this language out: right-aligned, and shaped right to left.
    bool IsAlignRight = false;
    bool RTLRequired = false;
};

class StringTable {
public:
    static constexpr const char* kResourcePath = "LanguageSystem/StringTable";

    std::vector<LanguageClass> MyLanguage;
    std::vector<LanguageTools::WordEntity> WordEntity;

    // The table of the running world's content, loaded on first use and kept. Without a world,
    // or when the asset cannot be read, an empty table (with an error line).
    static StringTable* Instance();
    // The same table, shared, for holders that may outlive a Reset().
    static std::shared_ptr<StringTable> Shared();
    // Forgets the kept table, so that the next Instance() reads the asset again.
    static void Reset();

    // Reads the asset under `contentRoot`. A file that is missing or malformed gives an empty
    // table; a malformed entry is left out. Each problem is logged.
    static StringTable Load(const std::filesystem::path& contentRoot);

    void AddWordEntity(LanguageTools::WordEntity w);

private:
    static std::shared_ptr<StringTable>& Kept();
};

class LanguageSystem : public engine::Component {
public:
    std::shared_ptr<StringTable> MyStringTable;

    void Start() override;
};

}  // namespace LanguageTools
