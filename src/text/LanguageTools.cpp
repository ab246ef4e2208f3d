/*
 * Reads the string table asset into word lists, one per language, and keeps one shared copy.
 * Shared loads it on first use through Load, which reads the JSON and hands it to Parse; Instance
 * and LanguageSystem get their table from Shared. Parse takes the languages first, because each
 * word is then handed out to the languages already in the table. Bad input is logged and left out.
 */
#include "text/LanguageTools.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace LanguageTools {
namespace {

using Json = nlohmann::json;

// The position of a name here is cast to LanguageType, so the order must match that enum;
// kCategories is tied to CategoryType in the same way.
const char* const kLanguageTypes[] = {"English", "Persian"};
const char* const kCategories[] = {"UI", "Dialogues", "Names"};

// The place is a path into the JSON, such as "/Words/3"; an empty one is shown as "/".
void Problem(const std::string& where, const std::string& what) {
    engine::Log::Error(
        "Reading file error: " + engine::ResourceAssetPath(StringTable::kResourcePath) + " at " +
        (where.empty() ? "/" : where) + ": " + what);
}

// The pointer refers to the string inside `j`, so it is valid only while that JSON lives
// unchanged. A missing key and a value that is no string both give nullptr.
const std::string* StringAt(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// An enumeration written by name; -1 when it is not one of `names`.
template <std::size_t N>
int NameIndex(const Json& j, const char* key, const char* const (&names)[N]) {
    const std::string* s = StringAt(j, key);
    if (!s) return -1;
    // With kCategories, "Dialogues" gives 1, which is CategoryType::Dialogues. The match is exact,
    // including case.
    for (std::size_t i = 0; i < N; ++i) {
        if (*s == names[i]) return static_cast<int>(i);
    }
    return -1;
}

StringTable Parse(const Json& root) {
    StringTable table;
    // The contains tests must come first: operator[] on a const object may not be used with a
    // missing key.
    if (!root.is_object() || !root.contains("Languages") || !root["Languages"].is_array() ||
        !root.contains("Words") || !root["Words"].is_array()) {
        Problem("/", "expected an object with the arrays \"Languages\" and \"Words\"");
        return table;
    }

    const Json& languages = root["Languages"];
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const Json& l = languages[i];
        const std::string where = "/Languages/" + std::to_string(i);
        const std::string* name = l.is_object() ? StringAt(l, "Name") : nullptr;
        const std::string* abbreviation = l.is_object() ? StringAt(l, "AbbreviationName") : nullptr;
        const int type = l.is_object() ? NameIndex(l, "Type", kLanguageTypes) : -1;
        if (!name || !abbreviation || abbreviation->empty() || type < 0) {
            Problem(where, "expected Name, AbbreviationName and Type (English or Persian)");
            continue;
        }
        // Both flags are optional, so only one that is present with another type rejects the
        // language. The first such flag is the one reported.
        const char* badFlag = nullptr;
        for (const char* flag : {"IsAlignRight", "RTLRequired"}) {
            const auto it = l.find(flag);
            if (!badFlag && it != l.end() && !it->is_boolean()) badFlag = flag;
        }
        if (badFlag) {
            Problem(where + "/" + badFlag, "expected true or false");
            continue;
        }
        LanguageClass language;
        language.Name = *name;
        language.AbbreviationName = *abbreviation;
        language.Type = static_cast<LanguageType>(type);
        // value() throws when the key holds another type, which the check above has ruled out.
        language.IsAlignRight = l.value("IsAlignRight", false);
        language.RTLRequired = l.value("RTLRequired", false);
        table.MyLanguage.push_back(std::move(language));
    }

    const Json& words = root["Words"];
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Json& w = words[i];
        const std::string where = "/Words/" + std::to_string(i);
        const std::string* tag = w.is_object() ? StringAt(w, "WordTag") : nullptr;
        const int category = w.is_object() ? NameIndex(w, "Category", kCategories) : -1;
        // For an entry that is no object, end() stands for "no Text", so the test below rejects it
        // before `texts` is dereferenced.
        const auto texts = w.is_object() ? w.find("Text") : w.end();
        if (!tag || tag->empty() || category < 0 || texts == w.end() || !texts->is_object()) {
            Problem(where, "expected WordTag, Category (UI, Dialogues or Names) and Text");
            continue;
        }
        const WordEntity entity{*tag, static_cast<CategoryType>(category)};
        // The word is listed even when no language has a text for it.
        table.AddWordEntity(entity);
        for (LanguageClass& language : table.MyLanguage) {
            const std::string* text = StringAt(*texts, language.AbbreviationName.c_str());
            if (!text) continue;  // not translated into this language yet
            Language::Word word;
            // Copies the tag and category into the base part of the word; the translation is added
            // next.
            static_cast<WordEntity&>(word) = entity;
            word.Translation = *text;
            language.Database.Words.push_back(std::move(word));
        }
    }
    return table;
}

}  // namespace

std::optional<std::string> Language::GetTranslation(std::string_view tag) const {
    // Parse does not reject repeated tags, so the earliest entry wins. The search is linear in the
    // number of words.
    for (const Word& w : Words) {
        if (w.WordTag == tag) return w.Translation;
    }
    engine::Log::Error("In languege not find word - " + std::string(tag));
    return std::nullopt;
}

// A local static is created on the first call, so the table does not depend on the initialization
// order of other globals.
std::shared_ptr<StringTable>& StringTable::Kept() {
    static std::shared_ptr<StringTable> kept;
    return kept;
}

std::shared_ptr<StringTable> StringTable::Shared() {
    std::shared_ptr<StringTable>& kept = Kept();
    // The result is kept whatever came of it: an empty table from a failed load also stays until
    // Reset, and the asset is not read again before that.
    if (!kept) {
        if (engine::World* world = engine::World::TryCurrent()) {
            kept = std::make_shared<StringTable>(Load(world->contentRoot()));
        } else {
            Problem("", "no content to read it from");
            kept = std::make_shared<StringTable>();
        }
    }
    return kept;
}

// The raw pointer owns nothing; after Reset it stays valid only if someone still holds the table
// from Shared.
StringTable* StringTable::Instance() {
    return Shared().get();
}

void StringTable::Reset() {
    Kept().reset();
}

StringTable StringTable::Load(const std::filesystem::path& contentRoot) {
    engine::JsonProblem problem;
    const std::optional<Json> root =
        engine::ReadJsonAsset(contentRoot, engine::ResourceAssetPath(kResourcePath), problem);
    if (!root) {
        // A problem with a pointer has a place inside the JSON; without one, only the message is
        // logged.
        if (problem.pointer)
            Problem(*problem.pointer, problem.message);
        else
            engine::Log::Error("Reading file error: " + problem.message);
        return {};
    }
    return Parse(*root);
}

// The parameter type is qualified because the member vector of the same name hides the struct
// inside this class.
void StringTable::AddWordEntity(LanguageTools::WordEntity w) {
    WordEntity.push_back(std::move(w));
}

void LanguageSystem::Start() {
    // Shares ownership, so this component keeps its table through a Reset, but does not pick up
    // the one loaded afterwards.
    MyStringTable = StringTable::Shared();
}

}  // namespace LanguageTools
