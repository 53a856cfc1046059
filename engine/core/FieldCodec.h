/*
 * Converts component fields between JSON and C++ values, choosing the codec at compile time by the
 * field's type. Each read checks the JSON's shape, stores the value and returns a Status whose
 * message carries the file and field path from LoadContext. Arrays reuse the codec of their
 * element type and extend the field path for each element. Object references cannot be settled
 * while the document is still being built, so their codec queues a closure in
 * LoadContext::deferred, which has to be run afterwards. Writing goes the other way, with
 * DumpContext passed down to the reference codec.
 */
#pragma once
// How each kind of component field is read from scene data and written back to dumps.
#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/JsonText.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

class GameObject;
class Component;
class World;

/// What a field reader needs: where it is (for error messages), the object being built and a
/// way to resolve references once the whole document exists.
struct LoadContext {
    World* world = nullptr;
    std::string source;     // the file (resource path) being read
    std::string fieldPath;  // e.g. objects[2].components[0].Hp
    GameObject* owner = nullptr;
    /// Resolves a {"ref"}/{"find"}/{"id"} reference to an object, or says why it cannot.
    std::function<Result<GameObject*>(const nlohmann::json& ref)> resolveObject;
    /// Work to do after every object of the document exists (reference resolution).
    std::vector<std::function<Status()>>* deferred = nullptr;

    // Builds "source: fieldPath: message", for example "level.json: objects[2].components[0].Hp:
    // expected a number". A codec that descends into a part has to set fieldPath before the part
    // can fail.
    Status fail(std::string_view message) const {
        return Status::failure(fmt::format("{}: {}: {}", source, fieldPath, message));
    }
};

/// What a field writer needs: which objects the dump contains, to write references as paths.
struct DumpContext {
    /// Null: the whole world. Else references inside this subtree are written as paths from it.
    const GameObject* subtree = nullptr;
};

/// A float as JSON in its shortest decimal form (1.6, not 1.600000023841858).
nlohmann::json jsonFloat(float v);

/// A reference written for a dump: a path when the target is in the dump, else a handle id.
nlohmann::json dumpObjectRef(const GameObject* target, const DumpContext& d);
bool assetExists(World* world, std::string_view kind, std::string_view name);
bool templateExists(World* world, std::string_view path);

/// A text usable as a template argument: `AssetRef<"mesh">`.
template <size_t N>
struct FixedString {
    // N counts the terminating zero: "mesh" gives N = 5 and a view of 4 characters. The member is
    // public because a class type used for a template argument must have only public members.
    char text[N]{};
    constexpr FixedString(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

/// The name of an asset of a kind that a module registered ("mesh", "material", "clip", ...).
template <FixedString Kind>
struct AssetRef {
    std::string name;
    // The kind is part of the type, so a mesh reference and a clip reference cannot be assigned to
    // each other.
    static constexpr std::string_view kind() { return Kind.view(); }
    bool empty() const { return name.empty(); }
    bool operator==(const AssetRef&) const = default;
};

/// The resource path of an object template.
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

// Has no general definition, so a field type without a matching specialization fails to compile.
// Enable is there for the specializations that are selected by a type trait.
template <typename T, typename Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static Status read(const nlohmann::json& j, bool& v, LoadContext& c) {
        if (!j.is_boolean()) return c.fail("expected true or false");
        v = j.get<bool>();
        return {};
    }
    static nlohmann::json write(bool v, DumpContext&) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Status read(const nlohmann::json& j, T& v, LoadContext& c) {
        // A number written with a fraction or exponent, such as 3.0, is stored as floating point
        // by the JSON library and refused here, even when its value is whole.
        if (!j.is_number_integer()) return c.fail("expected a whole number");
        const std::optional<T> n = jsonToInteger<T>(j);
        if (!n) return c.fail(fmt::format("{} is out of range", j.dump()));
        v = *n;
        return {};
    }
    static nlohmann::json write(T v, DumpContext&) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Status read(const nlohmann::json& j, T& v, LoadContext& c) {
        // Whole numbers are accepted too, so 5 is valid for a float field.
        if (!j.is_number()) return c.fail("expected a number");
        if constexpr (std::is_same_v<T, float>) {
            const std::optional<float> f = jsonToFloat(j);
            if (!f) return c.fail("expected a finite number");
            v = *f;
        } else {
            v = j.get<T>();
            if (!std::isfinite(v)) return c.fail("expected a finite number");
        }
        return {};
    }
    static nlohmann::json write(T v, DumpContext&) {
        if constexpr (std::is_same_v<T, float>) return jsonFloat(v);
        return v;
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Status read(const nlohmann::json& j, T& v, LoadContext& c) {
        if (!j.is_number_integer()) return c.fail("expected the enumeration's number");
        const auto n = jsonToInteger<std::underlying_type_t<T>>(j);
        // Only the range of the underlying type is checked, not whether the number names an
        // enumerator: with uint8_t, 200 passes even if the enumeration stops at 3.
        if (!n) return c.fail(fmt::format("{} is out of range", j.dump()));
        v = static_cast<T>(*n);
        return {};
    }
    static nlohmann::json write(T v, DumpContext&) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <>
struct FieldCodec<std::string> {
    static Status read(const nlohmann::json& j, std::string& v, LoadContext& c) {
        if (!j.is_string()) return c.fail("expected a text");
        v = j.get<std::string>();
        return {};
    }
    static nlohmann::json write(const std::string& v, DumpContext&) { return v; }
};

// Shared by the fixed-size math types; V only has to offer operator[] giving floats for indices 0
// to N - 1.
template <int N>
struct VecCodec {
    template <typename V>
    static Status read(const nlohmann::json& j, V& v, LoadContext& c) {
        if (!j.is_array() || j.size() != N) return c.fail(fmt::format("expected an array of {} numbers", N));
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) return c.fail(fmt::format("expected an array of {} numbers", N));
            const std::optional<float> f = jsonToFloat(j[i]);
            if (!f) return c.fail("expected finite numbers");
            // Components are stored one by one, so [1, 2, "x"] fails with the first two already
            // changed.
            v[i] = *f;
        }
        return {};
    }
    template <typename V>
    static nlohmann::json write(const V& v) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(jsonFloat(v[i]));
        return a;
    }
};

template <>
struct FieldCodec<Vec2> {
    static Status read(const nlohmann::json& j, Vec2& v, LoadContext& c) {
        return VecCodec<2>::read(j, v, c);
    }
    static nlohmann::json write(const Vec2& v, DumpContext&) { return VecCodec<2>::write(v); }
};
template <>
struct FieldCodec<Vec3> {
    static Status read(const nlohmann::json& j, Vec3& v, LoadContext& c) {
        return VecCodec<3>::read(j, v, c);
    }
    static nlohmann::json write(const Vec3& v, DumpContext&) { return VecCodec<3>::write(v); }
};
template <>
struct FieldCodec<Vec4> {
    static Status read(const nlohmann::json& j, Vec4& v, LoadContext& c) {
        return VecCodec<4>::read(j, v, c);
    }
    static nlohmann::json write(const Vec4& v, DumpContext&) { return VecCodec<4>::write(v); }
};

/// Rotations are written as euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static Status read(const nlohmann::json& j, Quat& v, LoadContext& c) {
        // Read into a temporary, so a malformed array leaves v as it was.
        Vec3 e;
        if (Status s = VecCodec<3>::read(j, e, c); !s) return s;
        v = eulerDeg(e);
        return {};
    }
    // toEulerDeg must use the same axis order as eulerDeg, or a dumped rotation would load as
    // another one. Different angles can describe one rotation, so the numbers may differ from
    // those first read.
    static nlohmann::json write(const Quat& v, DumpContext&) { return VecCodec<3>::write(toEulerDeg(v)); }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static Status read(const nlohmann::json& j, std::vector<T>& v, LoadContext& c) {
        if (!j.is_array()) return c.fail("expected an array");
        // Elements are built in place first: deferred references keep their addresses.
        v.clear();
        v.resize(j.size());
        // Kept because each element needs its own path: from base Hp come Hp[0], then Hp[1];
        // appending to the current path would give Hp[0][1].
        const std::string base = c.fieldPath;
        for (size_t i = 0; i < j.size(); ++i) {
            c.fieldPath = fmt::format("{}[{}]", base, i);
            if (Status s = FieldCodec<T>::read(j[i], v[i], c); !s) {
                // The message already holds the element's path, so the context can be put back for
                // the caller's next field.
                c.fieldPath = base;
                return s;
            }
        }
        c.fieldPath = base;
        return {};
    }
    static nlohmann::json write(const std::vector<T>& v, DumpContext& d) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::write(e, d));
        return a;
    }
};

template <FixedString Kind>
struct FieldCodec<AssetRef<Kind>> {
    static Status read(const nlohmann::json& j, AssetRef<Kind>& v, LoadContext& c) {
        // Null and an empty string both mean no asset and skip the lookup.
        if (j.is_null()) {
            v.name.clear();
            return {};
        }
        if (!j.is_string()) return c.fail(fmt::format("expected the name of a {}", Kind.view()));
        v.name = j.get<std::string>();
        if (!v.name.empty() && !assetExists(c.world, Kind.view(), v.name))
            return c.fail(fmt::format("unknown {} '{}'", Kind.view(), v.name));
        return {};
    }
    static nlohmann::json write(const AssetRef<Kind>& v, DumpContext&) {
        return v.name.empty() ? nlohmann::json() : nlohmann::json(v.name);
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static Status read(const nlohmann::json& j, TemplateRef& v, LoadContext& c) {
        if (j.is_null()) {
            v.path.clear();
            return {};
        }
        if (!j.is_string()) return c.fail("expected the resource path of a template");
        v.path = j.get<std::string>();
        if (!v.path.empty() && !templateExists(c.world, v.path))
            return c.fail(fmt::format("no template at '{}'", v.path));
        return {};
    }
    static nlohmann::json write(const TemplateRef& v, DumpContext&) {
        return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path);
    }
};

/// References to objects and components: {"ref": "Root/Child"} (a path in the same document,
/// "." being the owner), {"find": "Name"} (an object of the world) or null.
template <typename T>
struct FieldCodec<Ref<T>> {
    static Status read(const nlohmann::json& j, Ref<T>& v, LoadContext& c) {
        // Cleared first, so the field is empty until the deferred step runs and stays empty if
        // resolving fails.
        v.reset();
        if (j.is_null()) return {};
        if (!j.is_object() || !(j.contains("ref") || j.contains("find") || j.contains("id")))
            return c.fail(R"(expected a reference: {"ref": "path"}, {"find": "name"} or null)");
        if (!c.deferred || !c.resolveObject) return c.fail("references cannot be resolved here");
        // The field's address is kept until the deferred step runs, so the component or vector
        // holding it must not be moved, resized or destroyed before then.
        Ref<T>* target = &v;
        auto resolve = c.resolveObject;
        const std::string where = c.fieldPath;
        const std::string source = c.source;
        // Everything but the target is captured by value: fieldPath changes with the next field,
        // and the context and JSON may be gone when this runs.
        c.deferred->push_back([target, resolve, where, source, j]() -> Status {
            const Result<GameObject*> resolved = resolve(j);
            if (!resolved) return Status::failure(fmt::format("{}: {}: {}", source, where, resolved.error()));
            GameObject* o = resolved.value();
            if constexpr (std::is_same_v<T, GameObject>) {
                target->reset(o);
            } else {
                // The reference names an object, so the component is looked up by T; an object
                // without one is an error, not an empty reference.
                T* comp = o->getComponent<T>();
                if (!comp)
                    return Status::failure(
                        fmt::format("{}: {}: the referenced object has no {}", source, where, T::kTypeName));
                target->reset(comp);
            }
            return {};
        });
        return {};
    }
    static nlohmann::json write(const Ref<T>& v, DumpContext& d) {
        const T* t = v.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return dumpObjectRef(t, d);
        } else {
            // Only the object is written; the reader finds the component again by its type.
            return dumpObjectRef(&t->gameObject(), d);
        }
    }
};

// Marks class templates that have their own codec. Without it std::vector, which the JSON library
// can convert itself, would also match the general record codec below and the choice would be
// ambiguous.
template <typename T>
struct IsCodecTemplate : std::false_type {};
template <typename T>
struct IsCodecTemplate<std::vector<T>> : std::true_type {};
template <typename T>
struct IsCodecTemplate<Ref<T>> : std::true_type {};
template <FixedString K>
struct IsCodecTemplate<AssetRef<K>> : std::true_type {};

/// Any other type with nlohmann conversions (small plain records).
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && !IsCodecTemplate<T>::value &&
                                      nlohmann::detail::has_from_json<nlohmann::json, T>::value &&
                                      nlohmann::detail::has_to_json<nlohmann::json, T>::value>> {
    static Status read(const nlohmann::json& j, T& v, LoadContext& c) {
        // The conversions report bad input by throwing; this turns it into a Status with the file
        // and field path. get builds a new value first, so v is unchanged when it throws.
        try {
            v = j.get<T>();
        } catch (const std::exception& e) {
            return c.fail(e.what());
        }
        return {};
    }
    static nlohmann::json write(const T& v, DumpContext&) { return v; }
};

}  // namespace engine
