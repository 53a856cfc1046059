/*
 * Builds suspended object trees from JSON and writes live objects back to JSON. buildScene and
 * buildObject open a Document, and buildInto creates each object, applies its header, adds its
 * components and recurses into its children; a template opens a Document of its own. Once the
 * whole tree stands, finish runs the deferred jobs and then the onLoaded calls. The roots stay
 * suspended until release passes them to the world, while a failed build discards them. Error
 * messages carry the source and the path to the field, such as objects[2].children[0].name.
 */
#include "engine/core/SceneLoader.h"

#include <fmt/format.h>

#include "engine/core/AssetCatalog.h"
#include "engine/core/DecimalText.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

using nlohmann::json;

namespace {
// Counts template includes only, not child levels. Depths 0 to 15 may include a template, so a
// chain of 16 works and the 17th is refused, which ends a template that includes itself.
constexpr int kMaxTemplateDepth = 16;

// Keys with a leading underscore are skipped in scenes, objects and components, so data can carry
// notes without failing the checks for unknown members.
bool ignoredKey(const std::string& key) {
    return !key.empty() && key.front() == '_';
}

// Depth first, parent before children: an object wins over its descendants, and an earlier child's
// whole subtree is searched before the next sibling.
GameObject* findByName(GameObject* o, std::string_view name) {
    if (o->name() == name) return o;
    for (GameObject* c : o->children())
        if (GameObject* f = findByName(c, name)) return f;
    return nullptr;
}
}  // namespace

// The document's shape is checked before anything is created, so a failure there leaves nothing to
// undo. After that the first bad object discards the roots built so far, and the scene fails as a
// whole.
Result<std::vector<GameObject*>> SceneLoader::buildScene(const json& doc, std::string_view source) {
    using R = Result<std::vector<GameObject*>>;
    if (!doc.is_object()) return R::failure(fmt::format("{}: a scene must be a JSON object", source));
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "settings" && !ignoredKey(it.key()))
            return R::failure(fmt::format("{}: {}: unknown member of a scene", source, it.key()));
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array())
        return R::failure(fmt::format("{}: objects: expected an array of objects", source));

    auto& d = *documents_.emplace_back(std::make_unique<Document>());
    d.source = std::string(source);
    for (size_t i = 0; i < objects->size(); ++i) {
        GameObject* o = nullptr;
        Status s = buildInto((*objects)[i], d, nullptr, fmt::format("objects[{}]", i), o, 0, true);
        if (!s) {
            discard(world_, d.roots);
            return R::failure(s.error());
        }
    }
    std::vector<GameObject*> roots = d.roots;
    // Runs once for the whole scene, not per object, so a deferred job can reach objects listed
    // later in the array.
    if (Status s = finish(roots); !s) return R::failure(s.error());
    return roots;
}

// Builds a single object as the only root of its own document. The empty path means that messages
// name its fields without a prefix, as in "name" rather than "objects[0].name".
Result<GameObject*> SceneLoader::buildObject(const json& data, std::string_view source) {
    using R = Result<GameObject*>;
    auto& d = *documents_.emplace_back(std::make_unique<Document>());
    d.source = std::string(source);
    GameObject* o = nullptr;
    Status s = buildInto(data, d, nullptr, "", o, 0, true);
    if (!s) {
        discard(world_, d.roots);
        return R::failure(s.error());
    }
    std::vector<GameObject*> roots{o};
    if (Status f = finish(roots); !f) return R::failure(f.error());
    return o;
}

// Jobs queued through LoadContext::deferred come first, so that onLoaded finds their work done. A
// failing job drops the remaining ones and discards everything built. The onLoaded calls follow
// the order in which the components finished reading.
Status SceneLoader::finish(std::vector<GameObject*>& built) {
    for (auto& job : deferred_) {
        if (Status s = job(); !s) {
            deferred_.clear();
            discard(world_, built);
            return s;
        }
    }
    deferred_.clear();
    for (Component* c : loaded_) c->onLoaded();
    loaded_.clear();
    return {};
}

// A null parent makes a suspended root, while docRoot tells whether the object is a root of its
// document. The two differ for a template used by a child: the instance has a parent, yet it is a
// root of the template's own document.
Status SceneLoader::buildInto(const json& data, Document& doc, GameObject* parent, const std::string& where,
                              GameObject*& out, int depth, bool docRoot) {
    const std::string at = where.empty() ? std::string() : where + ".";
    auto fail = [&](std::string_view field, std::string_view msg) {
        return Status::failure(fmt::format("{}: {}{}: {}", doc.source, at, field, msg));
    };
    if (!data.is_object())
        return Status::failure(fmt::format("{}: {}: expected an object", doc.source, where));

    GameObject* o = nullptr;
    if (auto t = data.find("template"); t != data.end()) {
        if (!t->is_string()) return fail("template", "expected the resource path of a template");
        if (depth >= kMaxTemplateDepth)
            return fail("template", "templates nest too deep (a template includes itself?)");
        auto tdata = world_.resources().loadJson(t->get<std::string>());
        if (!tdata) return fail("template", tdata.error());
        // A separate document gives the template its own source name for messages and its own
        // roots for references.
        auto& td = *documents_.emplace_back(std::make_unique<Document>());
        td.source = t->get<std::string>();
        if (Status s = buildInto(*tdata.value(), td, parent, "", o, depth + 1, true); !s) {
            // Under a parent the caller's discard frees it; a suspended root is freed here.
            if (!parent) discard(world_, td.roots);
            return s;
        }
        // References inside the template resolve against its own root; the outer document
        // sees the instance as one of its roots when it stands at the top.
        if (docRoot) doc.roots.push_back(o);
    } else {
        std::string name = "Object";
        if (auto n = data.find("name"); n != data.end()) {
            if (!n->is_string()) return fail("name", "expected a text");
            name = n->get<std::string>();
        }
        // A child is created under a parent that is still suspended, so a whole tree waits for the
        // release of its root.
        o = parent ? world_.createObject(name, parent, true) : world_.createSuspended(name);
        if (docRoot) doc.roots.push_back(o);
    }
    out = o;

    // For a template instance this comes on top of the finished template. Header members given
    // here replace the template's values, those left out keep them, and components and children
    // are added to the ones the template made.
    if (Status s = applyHeader(data, *o, doc, where); !s) return s;
    if (auto comps = data.find("components"); comps != data.end())
        if (Status s = addComponents(*comps, *o, doc, at + "components"); !s) return s;
    if (auto kids = data.find("children"); kids != data.end()) {
        if (!kids->is_array()) return fail("children", "expected an array of objects");
        for (size_t i = 0; i < kids->size(); ++i) {
            GameObject* child = nullptr;
            // Children share the document, so their references start from the same roots. The
            // depth is passed on unchanged because nesting children is not limited here.
            if (Status s =
                    buildInto((*kids)[i], doc, o, fmt::format("{}children[{}]", at, i), child, depth, false);
                !s)
                return s;
        }
    }
    return {};
}

// Only members present in the data touch the object, which is what lets a template instance
// override just its position, for instance. Any other key is an error, so a misspelt member is
// reported instead of being ignored.
Status SceneLoader::applyHeader(const json& data, GameObject& o, const Document& doc,
                                const std::string& where) {
    const std::string at = where.empty() ? std::string() : where + ".";
    auto fail = [&](std::string_view field, std::string_view msg) {
        return Status::failure(fmt::format("{}: {}{}: {}", doc.source, at, field, msg));
    };
    LoadContext ctx;
    ctx.world = &world_;
    ctx.source = doc.source;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        ctx.fieldPath = at + key;
        if (key == "name") {
            if (!v.is_string()) return fail(key, "expected a text");
            o.setName(v.get<std::string>());
        } else if (key == "tag") {
            if (!v.is_string()) return fail(key, "expected a text");
            o.setTag(v.get<std::string>());
        } else if (key == "layer") {
            const std::optional<int> layer = jsonToInteger<int>(v);
            if (!layer || *layer < 0 || *layer > 31) return fail(key, "expected a layer number from 0 to 31");
            o.setLayer(*layer);
        } else if (key == "active") {
            if (!v.is_boolean()) return fail(key, "expected true or false");
            // Written straight to the field rather than through a setter: the object is still
            // suspended, and this only records the state.
            o.activeSelf_ = v.get<bool>();
        } else if (key == "position") {
            Vec3 p;
            if (Status s = FieldCodec<Vec3>::read(v, p, ctx); !s) return s;
            o.transform().setLocalPosition(p);
        } else if (key == "rotation") {
            Quat q;
            if (Status s = FieldCodec<Quat>::read(v, q, ctx); !s) return s;
            o.transform().setLocalRotation(q);
        } else if (key == "scale") {
            Vec3 sc;
            // A single number scales all axes alike: 2 becomes (2, 2, 2).
            if (v.is_number()) {
                float uniform = 1.0f;
                if (Status s = FieldCodec<float>::read(v, uniform, ctx); !s) return s;
                sc = Vec3(uniform);
            } else if (Status s = FieldCodec<Vec3>::read(v, sc, ctx); !s) {
                return s;
            }
            o.transform().setLocalScale(sc);
        } else if (key == "dontDestroyOnLoad") {
            if (!v.is_boolean()) return fail(key, "expected true or false");
            o.persistent_ = v.get<bool>();
        } else if (key == "components" || key == "children" || key == "template" || ignoredKey(key)) {
            // Known members that buildInto handles itself; without this branch they would be
            // refused as unknown.
            continue;
        } else {
            return fail(key, "unknown member of an object");
        }
    }
    return {};
}

// Each entry needs a registered type that can be created from data. The type is looked up before
// the loop over the fields, so the order of the keys doesn't matter.
Status SceneLoader::addComponents(const json& list, GameObject& o, Document& doc, const std::string& where) {
    if (!list.is_array()) return Status::failure(fmt::format("{}: {}: expected an array", doc.source, where));
    for (size_t i = 0; i < list.size(); ++i) {
        const json& cd = list[i];
        const std::string at = fmt::format("{}[{}]", where, i);
        if (!cd.is_object())
            return Status::failure(fmt::format("{}: {}: expected an object", doc.source, at));
        auto t = cd.find("type");
        if (t == cd.end() || !t->is_string())
            return Status::failure(
                fmt::format("{}: {}.type: expected a component type name", doc.source, at));
        const ComponentType* type = world_.registry().find(t->get<std::string>());
        if (!type)
            return Status::failure(fmt::format("{}: {}.type: unknown component type '{}'", doc.source, at,
                                               t->get<std::string>()));
        if (!type->create)
            return Status::failure(
                fmt::format("{}: {}.type: '{}' cannot be created from data", doc.source, at, type->name));
        std::unique_ptr<Component> c = type->create();
        // Taken before the pointer is moved away; from the next line on the object owns the
        // component.
        Component& comp = *c;
        o.addComponent(std::move(c));  // the object is suspended: no hooks yet

        LoadContext ctx;
        ctx.world = &world_;
        ctx.source = doc.source;
        ctx.owner = &o;
        ctx.deferred = &deferred_;
        const Document* docp = &doc;
        GameObject* owner = &o;
        // The closure keeps plain pointers. The document is held by unique_ptr in documents_, so
        // its address stays the same when later templates make that vector grow.
        ctx.resolveObject = [this, owner, docp](const json& ref) { return resolve(ref, owner, *docp); };
        for (auto it = cd.begin(); it != cd.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || ignoredKey(key)) continue;
            ctx.fieldPath = at + "." + key;
            if (key == "enabled") {
                if (!it->is_boolean()) return ctx.fail("expected true or false");
                comp.enabled_ = it->get<bool>();
                continue;
            }
            const FieldInfo* f = type->findField(key);
            // A field the type doesn't declare fails the load, as an unknown object member does.
            if (!f) return ctx.fail(fmt::format("unknown field of {}", type->name));
            if (Status s = f->read(comp, *it, ctx); !s) return s;
        }
        // Reached only when every field was read, so a component that failed halfway is not queued
        // for onLoaded.
        loaded_.push_back(&comp);
    }
    return {};
}

// Accepts three forms, tried in this order. "ref" is a path within the document, "find" is a name
// looked up in every document of this loader and then in the world, and "id" is the handle text
// that dumpObjectRef writes.
Result<GameObject*> SceneLoader::resolve(const json& ref, GameObject* owner, const Document& doc) const {
    using Resolved = Result<GameObject*>;
    if (auto r = ref.find("ref"); r != ref.end()) {
        if (!r->is_string()) return Resolved::failure("a \"ref\" must be a path text");
        const std::string path = r->get<std::string>();
        GameObject* found = nullptr;
        // A dot means the object that owns the component, and "./Gun" starts the search from it.
        if (path == ".") {
            found = owner;
        } else if (path.rfind("./", 0) == 0) {
            found = owner->findChild(path.substr(2));
        } else {
            // The first part names a root and the rest goes to findChild: "Ship/Gun/Muzzle" looks
            // for "Gun/Muzzle" under the root "Ship". Without a slash the root itself is meant.
            const size_t slash = path.find('/');
            const std::string head = path.substr(0, slash);
            for (GameObject* root : doc.roots) {
                if (root->name() != head) continue;
                found = slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
                // Roots may share a name, so the search goes on to the next one when this root has
                // no such child.
                if (found) break;
            }
        }
        if (!found) return Resolved::failure(fmt::format("no object at '{}' in this document", path));
        return found;
    }
    if (auto f = ref.find("find"); f != ref.end()) {
        if (!f->is_string()) return Resolved::failure("a \"find\" must be an object name");
        const std::string name = f->get<std::string>();
        for (const auto& d : documents_)
            for (GameObject* root : d->roots)
                if (GameObject* g = findByName(root, name)) return g;
        if (GameObject* g = world_.find(name)) return g;
        return Resolved::failure(fmt::format("no object named '{}'", name));
    }
    if (auto id = ref.find("id"); id != ref.end() && id->is_string()) {
        unsigned index = 0;
        unsigned serial = 0;
        // Both numbers must be read: "12:3" gives index 12 and serial 3, while "12" alone fails.
        if (std::sscanf(id->get<std::string>().c_str(), "%u:%u", &index, &serial) == 2) {
            Handled* h = detail::resolveHandle(index, serial);
            if (h && h->isObject()) return static_cast<GameObject*>(h);
        }
        return Resolved::failure("the referenced object no longer exists");
    }
    return Resolved::failure("not a reference");
}

void SceneLoader::release(World& world, const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) world.releaseSuspended(*r);
}

void SceneLoader::discard(World& world, const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) world.discardSuspended(*r);
}

// Writes the keys that applyHeader and addComponents read. Tag, layer, active and enabled appear
// only when they differ from their defaults, while the name and the transform are always written.
json SceneLoader::dumpObject(const GameObject& o, DumpContext& d) {
    json j = json::object();
    j["name"] = o.name();
    if (o.tag() != "Untagged") j["tag"] = o.tag();
    if (o.layer() != 0) j["layer"] = o.layer();
    if (!o.activeSelf()) j["active"] = false;
    const Transform& t = o.transform();
    j["position"] = VecCodec<3>::write(t.localPosition());
    j["rotation"] = VecCodec<3>::write(t.localEulerAngles());
    j["scale"] = VecCodec<3>::write(t.localScale());
    json comps = json::array();
    for (const auto& c : o.components()) {
        json cj = json::object();
        cj["type"] = std::string(c->typeName());
        if (!c->enabled()) cj["enabled"] = false;
        // A component whose type is not registered still gets its type and enabled state, but no
        // fields.
        if (const ComponentType* type = o.world().registry().typeOf(*c))
            for (const auto& f : type->fields) cj[f.name] = f.write(*c, d);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    json kids = json::array();
    for (const GameObject* c : o.children())
        if (!c->isDestroyRequested()) kids.push_back(dumpObject(*c, d));
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
}

// A null target becomes JSON null. With no subtree set the object's own path is written; otherwise
// the path starts at the subtree's root, the form that resolve splits at the first slash.
json dumpObjectRef(const GameObject* target, const DumpContext& d) {
    if (!target) return nullptr;
    if (!d.subtree) return json{{"ref", target->path()}};
    std::string path;
    for (const GameObject* o = target; o; o = o->parent()) {
        // Built from the target upwards: "Muzzle", then "Gun/Muzzle", then "Ship/Gun/Muzzle" if
        // Ship is the subtree's root.
        path = path.empty() ? o->name() : o->name() + "/" + path;
        if (o == d.subtree) return json{{"ref", path}};
    }
    // The walk met no subtree root, so the target lies outside the dump and no path within it
    // could name it. The handle works only while that object lives.
    return json{{"id", fmt::format("{}:{}", target->handleIndex(), target->handleSerial())}};
}

nlohmann::json jsonFloat(float v) {
    // Also catches negative zero, which compares equal and is written as plain 0.0.
    if (v == 0.0f) return 0.0;
    // The shortest text that reads back as v, read as a double: 1.6f is written as 1.6.
    return parseDecimalDouble(fmt::format("{}", v)).value_or(double(v));
}

// Without a world there is nothing to check against, so any name is accepted.
bool assetExists(World* world, std::string_view kind, std::string_view name) {
    return !world || world->assets().exists(kind, name);
}

// As with assets, a missing world means the path passes unchecked.
bool templateExists(World* world, std::string_view path) {
    return !world || world->resources().exists(path);
}

}  // namespace engine
