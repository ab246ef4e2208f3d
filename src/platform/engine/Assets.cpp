/*
 * Turns asset paths into files and files into JSON documents. A read resolves the path against the
 * content or data folder, loads the whole file as bytes, then parses it with an event handler that
 * tracks its place; the first failure fills the JsonProblem and ends the read. The data folder is
 * one value for the whole process, and until it is set, paths with its prefix resolve to nothing.
 */
#include "platform/engine/Assets.h"

#include <fstream>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the document from parser events, as the library's own builder does, but keeps the
// path to the value being read so that a problem can be named by its JSON pointer, and stops
// at kMaxJsonDepth.
class Builder {
public:
    explicit Builder(Json& root, JsonProblem& problem) : root_(root), problem_(problem) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
    bool string(Json::string_t& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    // Indexing creates the member as null, and the value that follows is written through the slot.
    // A repeated key reaches the same member, so the last value wins.
    bool key(Json::string_t& k) {
        Level& top = levels_.back();
        top.key = k;
        top.slot = &(*top.container)[k];
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        problem_.pointer = Pointer();
        problem_.message = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }

private:
    // An open array or object. Containers are held by pointer into the document: an outer array
    // could move its elements when it grows, but it grows only after the inner level has been
    // popped.
    struct Level {
        Json* container;
        std::string key;       // objects: the key being read
        Json* slot = nullptr;  // objects: where its value goes
    };

    // Stores a value where the innermost open container expects it and returns its final address,
    // which Open keeps as the new level's container.
    Json* Place(Json&& value) {
        if (levels_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Level& top = levels_.back();
        if (top.container->is_array()) {
            top.container->push_back(std::move(value));
            return &top.container->back();
        }
        *top.slot = std::move(value);
        return top.slot;
    }
    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }
    // Checked before anything is placed: with 128 levels open, the next container is refused, and
    // returning false stops the parser.
    bool Open(Json&& empty) {
        if (levels_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            problem_.pointer = Pointer();
            problem_.message =
                "nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects";
            return false;
        }
        // Place runs before the push, since it must still see the parent as the last level.
        levels_.push_back({Place(std::move(empty)), {}, nullptr});
        return true;
    }
    bool Close() {
        levels_.pop_back();
        return true;
    }
    // Joins one token per open level. For {"a":[1,[2,x the outer array holds two elements and its
    // last is open, giving 1; the inner one holds one finished element, giving 1 again: "/a/1/1".
    // An object with no key read yet adds nothing, so the pointer names the object itself.
    std::string Pointer() const {
        std::string p;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& l = levels_[i];
            // An array's element being read is its last one while that is an open container,
            // else the next one.
            const bool inner = i + 1 < levels_.size();
            if (l.container->is_array())
                p += "/" + std::to_string(l.container->size() - (inner ? 1 : 0));
            else if (l.slot)
                p += "/" + EscapePointerToken(l.key);
            else
                break;
        }
        return p;
    }

    Json& root_;
    JsonProblem& problem_;
    std::vector<Level> levels_;
};

}  // namespace

// Works character by character, so the "~" of an escape is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string EscapePointerToken(std::string_view key) {
    std::string out;
    for (char ch : key) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
    return out;
}

std::optional<Json> ParseJson(std::string_view text, JsonProblem& problem) {
    std::optional<Json> root(std::in_place);  // built in place: never a copy of the document
    Builder builder(*root, problem);
    // The parser is strict by default, so text left over after the document is a failure too.
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        if (problem.message.empty()) problem.message = "not valid JSON";
        return std::nullopt;
    }
    return root;
}

// The error texts have no subject, because ReadJsonAsset puts the asset's name in front of them.
// An empty file succeeds here with empty text and fails later, in the parser.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    // Tested first because on some systems a folder can be opened as a stream and only fails when
    // read.
    if (std::filesystem::is_directory(file, ec)) {
        error = "is a folder, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed tellg gives -1, so the sign is tested before the cast to unsigned. The limit is
    // applied before the buffer is allocated; a file of exactly 64 MiB passes.
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxJsonFileBytes) {
        error = size < 0 ? "cannot be read"
                         : "is larger than " + std::to_string(kMaxJsonFileBytes >> 20) + " MiB";
        return false;
    }
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), size);
    if (in.gcount() != size) {
        error = "cannot be read";
        return false;
    }
    return true;
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& file, JsonProblem& problem) {
    std::string text;
    if (!ReadTextFile(file, text, problem.message)) return std::nullopt;
    return ParseJson(text, problem);
}

namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
std::filesystem::path& DataFolderSlot() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

void SetDataFolderForAssets(std::filesystem::path folder) {
    DataFolderSlot() = std::move(folder);
}

const std::filesystem::path& DataFolderForAssets() {
    return DataFolderSlot();
}

std::filesystem::path ResolveAsset(const std::filesystem::path& contentRoot,
                                   const std::string& assetPath) {
    std::filesystem::path root = contentRoot;
    std::string_view rest = assetPath;
    if (rest.starts_with(kDataAssetPrefix)) {
        root = DataFolderSlot();
        rest.remove_prefix(kDataAssetPrefix.size());
        // Without this, an unset data folder would make the path relative to the working
        // directory.
        if (root.empty()) return {};
    }
    const std::filesystem::path relative(rest);
    // On Windows "C:x.json" is not absolute but has a root name, and joining it to a folder on
    // another drive would drop that folder.
    if (rest.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    // Compares whole parts: "a..b.json" passes, while "a/../b.json" is refused even though it
    // would end up inside.
    for (const auto& part : relative) {
        if (part == "..") return {};
    }
    return root / relative;
}

std::string CanonicalAssetPath(const std::filesystem::path& contentRoot,
                               const std::string& assetPath) {
    const std::string written =
        std::filesystem::path(assetPath).lexically_normal().generic_string();
    const std::filesystem::path file = ResolveAsset(contentRoot, assetPath);
    if (file.empty()) return written;
    std::error_code ec;
    // The root is resolved as well, so that a content folder reached through a link still compares
    // as the parent of its files.
    const std::filesystem::path root = std::filesystem::weakly_canonical(contentRoot, ec);
    if (ec) return written;
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
    if (ec) return written;
    const std::filesystem::path relative = real.lexically_relative(root);
    // An empty result means no relative path exists, and it must be tested before the first part
    // is read. A leading ".." means the file lies elsewhere, as data folder files usually do;
    // those keep their prefixed name.
    if (relative.empty() || *relative.begin() == "..") return written;
    return relative.generic_string();
}

std::optional<Json> ReadJsonAsset(const std::filesystem::path& contentRoot,
                                  const std::string& assetPath, JsonProblem& problem) {
    const std::filesystem::path file = ResolveAsset(contentRoot, assetPath);
    if (file.empty()) {
        problem.message = "asset path \"" + assetPath + "\" is outside the content folder";
        return std::nullopt;
    }
    std::string text;
    if (!ReadTextFile(file, text, problem.message)) {
        problem.message = "asset \"" + assetPath + "\" " + problem.message;
        return std::nullopt;
    }
    return ParseJson(text, problem);
}

std::string ResourceAssetPath(const std::string& resourcePath) {
    return "data/" + resourcePath + ".json";
}

// An empty pointer means the document's root and is shown as "/", which keeps it distinct from an
// unset one: "a.json at /: ..." against "a.json: ...".
std::string DescribeJsonProblem(const std::string& where, const JsonProblem& problem) {
    if (!problem.pointer) return where + ": " + problem.message;
    return where + " at " + (problem.pointer->empty() ? "/" : *problem.pointer) + ": " +
           problem.message;
}

}  // namespace engine
