#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Reflect.h"

namespace story {

// A data asset shared by whoever names it, with the asset path it came from, so that an
// authoring tool can write it back. Written in a file as the asset path (a JSON file under
// content/) or as the record itself, inline; an inline record has no path.
template <class T>
struct DataAsset {
    std::string path;
    std::shared_ptr<T> value;

    T* get() const { return value.get(); }
    T* operator->() const { return value.get(); }
    T& operator*() const { return *value; }
    explicit operator bool() const { return value != nullptr; }
};

// Records of data files: unlike scene-editor records, whose fields have defaults, every
// described field must be written, so a field dropped by mistake stops the load instead of
// reading as zero. A record type may add its own checks as
// static void CheckRecord(const S&, engine::LoadContext&, const std::string& pointer).
template <class S>
struct RequiredRecordCodec {
    static void Read(const engine::Json& j, S& v, engine::LoadContext& c, const std::string& p) {
        auto fromAsset = [&](const engine::Json& asset) { Read(asset, v, c, ""); };
        if (engine::ReadNamedAsset(j, c, p, fromAsset)) return;
        if (!j.is_object()) return c.Fail(p, "expected an object");
        for (const engine::FieldInfo& f : engine::DescriptionOf<S>().fields) {
            if (!j.contains(f.name)) return c.Fail(p, "missing field \"" + f.name + "\"");
        }
        engine::ReadFields(engine::DescriptionOf<S>().fields, &v, j, c, p);
        engine::CheckFields(engine::DescriptionOf<S>(), &v, c, p);
        if constexpr (requires { S::CheckRecord(v, c, p); }) {
            if (c.ok()) S::CheckRecord(v, c, p);
        }
    }
    static void Visit(S& v, engine::RefVisitor& r) {
        for (const engine::FieldInfo& f : engine::DescriptionOf<S>().fields) f.visit(&v, r);
    }
};

// Tables: a JSON array of records, inline or in a data file named by its asset path.
template <class T>
struct TableCodec {
    static void Read(const engine::Json& j, std::vector<T>& v, engine::LoadContext& c,
                     const std::string& p) {
        auto fromAsset = [&](const engine::Json& asset) { Read(asset, v, c, ""); };
        if (engine::ReadNamedAsset(j, c, p, fromAsset)) return;
        if (!j.is_array()) return c.Fail(p, "expected an array or a data asset path");
        v.assign(j.size(), T{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            engine::FieldCodec<T>::Read(j[i], v[i], c, p + "/" + std::to_string(i));
        }
    }
    static void Visit(std::vector<T>& v, engine::RefVisitor& r) {
        for (T& e : v) engine::FieldCodec<T>::Visit(e, r);
    }
};

}  // namespace story

template <class T>
struct engine::FieldCodec<story::DataAsset<T>> {
    static void Read(const Json& j, story::DataAsset<T>& v, LoadContext& c, const std::string& p) {
        v.path.clear();
        v.value.reset();
        if (j.is_null()) return;
        // One file, one name: the path identifies the asset (recording writes it back there).
        if (j.is_string()) v.path = c.CanonicalAsset(j.get<std::string>());
        auto value = std::make_shared<T>();
        FieldCodec<T>::Read(j, *value, c, p);
        v.value = std::move(value);
    }
    static void Visit(story::DataAsset<T>& v, RefVisitor& r) {
        if (v.value) FieldCodec<T>::Visit(*v.value, r);
    }
};
