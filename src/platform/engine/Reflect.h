#pragma once

#include <array>
#include <concepts>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {

using Json = nlohmann::json;

class GameObject;
class Component;

// Everything one read of a scene or data file collects: the first errors (with the file and
// the JSON pointer), and the links to resolve once the whole scene has been built.
class LoadContext {
public:
    struct Error {
        std::string file;
        std::string pointer;
        std::string message;
    };
    // Assigns the object found at the link's path; returns false when it has the wrong type.
    using Assign = std::function<bool(GameObject*)>;
    struct Link {
        std::string file;
        std::string pointer;
        std::string path;
        GameObject* base;  // for paths that start with "~/"
        std::string expected;
        Assign assign;
    };

    std::string file;  // the file being read, as named in error lines
    std::vector<Error> errors;
    std::vector<Link> links;
    GameObject* prefabRoot = nullptr;
    // Where named assets are read from; without it a string is never an asset name.
    std::optional<std::filesystem::path> contentRoot;
    // Objects being built, outermost first, prefabs included (the loader bounds it).
    int objectDepth = 0;

    bool ok() const { return errors.empty(); }
    void Fail(const std::string& pointer, std::string message) {
        errors.push_back({file, pointer, std::move(message)});
    }

    // The one name of an asset path (see CanonicalAssetPath); as written without contentRoot.
    std::string CanonicalAsset(const std::string& assetPath) const;
    // Reads the asset that `pointer` names, for the caller to read in place. On success the
    // asset is entered: `file` names it (canonically) until LeaveAsset. Otherwise the problem
    // is recorded and nullopt returned: a missing asset, one that is not JSON (named at its
    // own pointer), an asset that names itself through any chain of assets, or a chain longer
    // than kMaxAssetChain.
    std::optional<Json> EnterAsset(const std::string& assetPath, const std::string& pointer);
    void LeaveAsset();

    static constexpr std::size_t kMaxAssetChain = 16;

private:
    // The assets being read, outermost first, with the file each one was named from.
    std::vector<std::pair<std::string, std::string>> assetChain_;
};

// Names for the members of an enumeration stored in scene files by name (values 0..N-1).
// Specialise with `static constexpr std::array<std::string_view, N> names{...};`.
template <class E>
struct EnumNames;

template <class T>
class Fields;

// How a field type reads from JSON, and which links it holds (for cloning).
template <class T, class Enable = void>
struct FieldCodec;

struct RefVisitor {
    virtual ~RefVisitor() = default;
    virtual void Visit(RefBase& ref) = 0;
};

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, LoadContext& c, const std::string& p) {
        if (!j.is_boolean()) return c.Fail(p, "expected a boolean");
        v = j.get<bool>();
    }
    static void Visit(bool&, RefVisitor&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, LoadContext& c, const std::string& p) {
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (!std::in_range<T>(u)) return c.Fail(p, "integer out of range");
            v = static_cast<T>(u);
        } else if (j.is_number_integer()) {
            const auto i = j.get<std::int64_t>();
            if (!std::in_range<T>(i)) return c.Fail(p, "integer out of range");
            v = static_cast<T>(i);
        } else {
            c.Fail(p, "expected an integer");
        }
    }
    static void Visit(T&, RefVisitor&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, LoadContext& c, const std::string& p) {
        if (!j.is_number()) return c.Fail(p, "expected a number");
        v = j.get<T>();
    }
    static void Visit(T&, RefVisitor&) {}
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, LoadContext& c, const std::string& p) {
        if (!j.is_string()) return c.Fail(p, "expected a string");
        v = j.get<std::string>();
    }
    static void Visit(std::string&, RefVisitor&) {}
};

template <>
struct FieldCodec<Json> {
    static void Read(const Json& j, Json& v, LoadContext&, const std::string&) { v = j; }
    static void Visit(Json&, RefVisitor&) {}
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names;
};

// Enumerations: the integer value, or the member's name where EnumNames<E> gives them.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, LoadContext& c, const std::string& p) {
        using U = std::underlying_type_t<E>;
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                const auto& names = EnumNames<E>::names;
                for (std::size_t i = 0; i < names.size(); ++i) {
                    if (names[i] == j.get<std::string>()) {
                        v = static_cast<E>(i);
                        return;
                    }
                }
                return c.Fail(p, "unknown value \"" + j.get<std::string>() + "\"");
            }
        }
        U raw{};
        const std::size_t before = c.errors.size();
        FieldCodec<U>::Read(j, raw, c, p);
        if (c.errors.size() != before) return;
        if constexpr (NamedEnum<E> && !requires { EnumNames<E>::anyNumber; }) {
            // Code indexes tables by these values: a number outside the names is no member
            // (unless the type says its reader copes, with `anyNumber`).
            if (!std::in_range<std::size_t>(raw) ||
                static_cast<std::size_t>(raw) >= EnumNames<E>::names.size())
                return c.Fail(p, "expected a member's name or a number from 0 to " +
                                     std::to_string(EnumNames<E>::names.size() - 1));
        }
        v = static_cast<E>(raw);
    }
    static void Visit(E&, RefVisitor&) {}
};

template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& v, LoadContext& c, const std::string& p) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return c.Fail(p, "expected [x, y]");
        v = {j[0].get<float>(), j[1].get<float>()};
    }
    static void Visit(Vec2&, RefVisitor&) {}
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& v, LoadContext& c, const std::string& p);
    static void Visit(Color&, RefVisitor&) {}
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, LoadContext& c, const std::string& p) {
        if (!j.is_array()) return c.Fail(p, "expected an array");
        // Sized first, so that links into the elements stay valid.
        v.assign(j.size(), T{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldCodec<T>::Read(j[i], v[i], c, p + "/" + std::to_string(i));
        }
    }
    static void Visit(std::vector<T>& v, RefVisitor& r) {
        for (T& e : v) FieldCodec<T>::Visit(e, r);
    }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static void Read(const Json& j, std::optional<T>& v, LoadContext& c, const std::string& p) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        T value{};
        FieldCodec<T>::Read(j, value, c, p);
        v = value;
    }
    static void Visit(std::optional<T>& v, RefVisitor& r) {
        if (v) FieldCodec<T>::Visit(*v, r);
    }
};

// Links: an object path, resolved after the scene is built; null for none.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, LoadContext& c, const std::string& p);
    static void Visit(Ref<T>& v, RefVisitor& r) { r.Visit(v); }
};

// One field of a described type.
struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& j, LoadContext& c, const std::string& p)> read;
    std::function<void(void* object, RefVisitor& visitor)> visit;
};

// An operation of a component that scene files can bind to (buttons, animation events).
struct ActionInfo {
    std::string name;
    // Checks that `arg` suits the operation; an error text or "".
    std::function<std::string(const Json& arg)> check;
    std::function<void(void* object, const Json& arg)> call;
};

// A value a loaded field may not have: the field's name and what is wrong; empty when fine.
struct FieldProblem {
    std::string field;
    std::string message;
};

// What a type tells the loader about itself: fields read from files, bound operations and its
// execution order. Filled by the type's static Describe(Fields<T>&).
template <class S>
class Fields {
public:
    template <class M, class B>
    requires std::is_base_of_v<B, S> Fields& Field(std::string name, M B::*member) {
        fields.push_back({std::move(name),
                          [member](void* o, const Json& j, LoadContext& c, const std::string& p) {
                              FieldCodec<M>::Read(j, static_cast<S*>(o)->*member, c, p);
                          },
                          [member](void* o, RefVisitor& v) {
                              FieldCodec<M>::Visit(static_cast<S*>(o)->*member, v);
                          }});
        return *this;
    }

    template <class B>
    requires std::is_base_of_v<B, S> Fields& Action(std::string name, void (B::*fn)()) {
        actions.push_back({std::move(name), [](const Json&) { return std::string(); },
                           [fn](void* o, const Json&) { (static_cast<S*>(o)->*fn)(); }});
        return *this;
    }

    template <class B, class A>
    requires std::is_base_of_v<B, S> Fields& Action(std::string name, void (B::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        actions.push_back({std::move(name),
                           [](const Json& arg) {
                               Arg value{};
                               LoadContext c;
                               FieldCodec<Arg>::Read(arg, value, c, "");
                               return c.ok() ? std::string() : c.errors.front().message;
                           },
                           [fn](void* o, const Json& arg) {
                               Arg value{};
                               LoadContext c;
                               FieldCodec<Arg>::Read(arg, value, c, "");
                               (static_cast<S*>(o)->*fn)(value);
                           }});
        return *this;
    }

    // A rule over the loaded fields; a scene whose object breaks it does not load.
    Fields& Check(std::function<FieldProblem(const S&)> rule) {
        check = [rule = std::move(rule)](const void* o) { return rule(*static_cast<const S*>(o)); };
        return *this;
    }

    // Execution order among component types: lower runs first; equal orders keep file order.
    Fields& Order(int value) {
        order = value;
        return *this;
    }

    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;
    std::function<FieldProblem(const void*)> check;
    int order = 0;
};

template <class S>
concept Described = requires(Fields<S>& f) {
    S::Describe(f);
};

// The description of S, built once.
template <class S>
const Fields<S>& DescriptionOf() {
    static const Fields<S> description = [] {
        Fields<S> f;
        if constexpr (Described<S>) S::Describe(f);
        return f;
    }();
    return description;
}

// Reads a JSON object into the described fields of `object`; unknown keys are errors, keys
// listed in `skip` are left to the caller.
void ReadFields(const std::vector<FieldInfo>& fields, void* object, const Json& j, LoadContext& c,
                const std::string& p, std::initializer_list<std::string_view> skip = {});

// Applies the rule of a description (its Check) to a record read without errors; a broken
// rule is an error at the field it names.
template <class S>
void CheckFields(const Fields<S>& description, const S* record, LoadContext& c,
                 const std::string& p) {
    if (!c.ok() || !description.check) return;
    const FieldProblem problem = description.check(record);
    if (!problem.message.empty()) c.Fail(p + "/" + problem.field, problem.message);
}

// A value written as a string naming a JSON asset under content/: reads that asset with
// `readInline(asset)`, its errors naming the asset's file, and returns true. False when `j`
// is not such a name, for the caller to read `j` itself.
template <class ReadInline>
bool ReadNamedAsset(const Json& j, LoadContext& c, const std::string& p, ReadInline&& readInline) {
    if (!j.is_string() || !c.contentRoot) return false;
    std::optional<Json> asset = c.EnterAsset(j.get<std::string>(), p);
    if (!asset) return true;
    readInline(*asset);
    c.LeaveAsset();
    return true;
}

// Plain records: a JSON object of their described fields, or a string naming a JSON asset
// under content/ that holds that object (data assets shared between scenes).
template <class S>
requires(Described<S>&& std::is_class_v<S>) struct FieldCodec<S> {
    static void Read(const Json& j, S& v, LoadContext& c, const std::string& p) {
        if (ReadNamedAsset(j, c, p, [&](const Json& asset) { Read(asset, v, c, ""); })) return;
        if (!j.is_object()) return c.Fail(p, "expected an object");
        ReadFields(DescriptionOf<S>().fields, &v, j, c, p);
        CheckFields(DescriptionOf<S>(), &v, c, p);
    }
    static void Visit(S& v, RefVisitor& r) {
        for (const FieldInfo& f : DescriptionOf<S>().fields) f.visit(&v, r);
    }
};

}  // namespace engine

#include "platform/engine/GameObject.h"

namespace engine {

template <class T>
void FieldCodec<Ref<T>>::Read(const Json& j, Ref<T>& v, LoadContext& c, const std::string& p) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) return c.Fail(p, "expected an object path or null");
    Ref<T>* target = &v;
    std::string expected;
    if constexpr (std::is_same_v<T, GameObject>) {
        expected = "an object";
    } else {
        expected = "a component of the linked type";
    }
    c.links.push_back(
        {c.file, p, j.get<std::string>(), c.prefabRoot, expected, [target](GameObject* object) {
             if constexpr (std::is_same_v<T, GameObject>) {
                 *target = object;
                 return true;
             } else {
                 T* component = object->GetComponent<T>();
                 *target = component;
                 return component != nullptr;
             }
         }});
}

}  // namespace engine
