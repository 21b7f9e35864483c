// Object records of scene data: the record's own keys (name, id, tag, shown,
// keepAcrossLoads, position, rotation, scale), its components, its children, and
// {"template": ...} records that copy a template and lay their own keys over its root.
#include "engine/core/object_builder.h"

#include <algorithm>
#include <set>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/json_input.h"
#include "engine/core/scene.h"
#include "engine/core/scene_build_context.h"
#include "engine/core/scene_template.h"

using nlohmann::json;

namespace eng {
namespace {

// Counts one level of nesting for as long as it lives.
struct NestingLevel {
    BuildContext& ctx;
    explicit NestingLevel(BuildContext& c) : ctx(c) { ++ctx.objectDepth; }
    ~NestingLevel() { --ctx.objectDepth; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

// Marks a template as being expanded for as long as it lives.
struct TemplateExpansion {
    BuildContext& ctx;
    // The stack holds the names from the outermost template inwards, which is the order chainText
    // prints them in.
    TemplateExpansion(BuildContext& c, const std::string& name) : ctx(c) { ctx.templatesBeingBuilt.push_back(name); }
    ~TemplateExpansion() { ctx.templatesBeingBuilt.pop_back(); }
    TemplateExpansion(const TemplateExpansion&) = delete;
    TemplateExpansion& operator=(const TemplateExpansion&) = delete;
};

// A missing name and a name that is not a text both give "Object", so an error path can be formed
// for a faulty record too.
std::string recordName(const json& o) {
    auto it = o.find("name");
    return it != o.end() && it->is_string() ? it->get<std::string>() : "Object";
}

// Returns false both when the key is absent and when it is malformed, so the caller leaves the
// object's current value alone. Only the malformed case reports an error. On false, out may
// already hold some of the components and must not be used.
bool readVec3(const json& o, const char* key, Vec3& out, BuildContext& ctx, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number()) {
        ctx.error(where, std::string("'") + key + "' must be a list of 3 numbers");
        return false;
    }
    // A position of 1e308 is finite in the file but infinite as a float, and the physics
    // step does not survive infinities.
    for (size_t i = 0; i < 3; ++i) {
        auto f = finiteFloat((*it)[i]);
        if (!f) {
            ctx.error(where,
                      std::string("'") + key + "'[" + std::to_string(i) + "] must be a finite 32-bit number, not " +
                          (*it)[i].dump());
            return false;
        }
        out[static_cast<int>(i)] = *f;
    }
    return true;
}

// "A -> B -> A", for the cycle message.
std::string chainText(const std::vector<std::string>& names, const std::string& last) {
    std::string text;
    for (const std::string& n : names) text += n + " -> ";
    return text + last;
}

// An object written as {"template": "Name", ...}: the template's tree, with this
// entry's own name, id, tag, pose and flags laid over its root and its children added.
SceneObject* buildTemplateInstance(BuildContext& ctx, const json& o, SceneObject* parent,
                                   const std::string& parentPath) {
    std::string where = parentPath + "/" + recordName(o);
    // Indexing a const json needs the key to exist; buildObject has checked that before it calls
    // here.
    if (!o["template"].is_string()) {
        ctx.error(where, "'template' must be a template name");
        return nullptr;
    }
    const std::string name = o["template"].get<std::string>();
    const Template* templ = TemplateLibrary::instance().find(name);
    if (!templ) {
        ctx.error(where, "unknown template '" + name + "'");
        return nullptr;
    }
    // The copy is named by this record, or else by the template's root.
    if (!o.contains("name") && templ->data().is_object()) where = parentPath + "/" + recordName(templ->data());
    auto& open = ctx.templatesBeingBuilt;
    // With A holding B and B holding A, the open list is [A, B] when A comes up again, so the
    // message reads "A -> B -> A". Without this test the expansion would recurse until the object
    // depth limit stopped it.
    if (std::find(open.begin(), open.end(), name) != open.end()) {
        ctx.error(where, "template '" + name + "' includes itself (" + chainText(open, name) + ")");
        return nullptr;
    }
    if (!templ->data().is_object()) {
        ctx.error(where, "template '" + name + "' is not an object");
        return nullptr;
    }
    // Works on a copy, so the library's template stays as it was for the next instance. If the
    // template's root is itself a {"template": ...} record, that key survives in the copy and
    // buildObject expands it in turn.
    json merged = templ->data();
    // Points into the caller's record rather than copying it; the record outlives this call.
    const json* extraChildren = nullptr;
    for (auto& [key, value] : o.items()) {
        if (key == "template") continue;
        if (key == "children") {
            if (value.is_array())
                extraChildren = &value;
            else
                ctx.error(where, "'children' must be a list");
        } else if (key == "components") {
            ctx.error(where, "a template instance cannot add components; make another template");
        } else {
            // Replaces the whole value under the key: a "position" here takes the place of the
            // template's full list. Unknown keys are laid over too and are reported when
            // buildObject checks the merged record.
            merged[key] = value;
        }
    }
    SceneObject* object = nullptr;
    {
        // The braces around this end the expansion before the record's extra children are built,
        // so the cycle test does not see this template as open for them.
        TemplateExpansion expanding(ctx, name);
        object = buildObject(ctx, merged, parent, parentPath);
    }
    // The record's own children come after the template's, and are not part of the
    // template: a copy of Gem may hold another Gem.
    if (object && extraChildren) {
        // buildObject has already given back its own level on return. Counting one here puts these
        // children at the same depth as the template's own children.
        NestingLevel level(ctx);
        // Uses the name of the built object, which may have come from the template's root instead
        // of this record.
        const std::string path = parentPath + "/" + object->name();
        for (const json& child : *extraChildren) buildObject(ctx, child, object, path);
    }
    return object;
}

// A faulty entry is reported and skipped, and the entries after it are still added. Components are
// attached in list order.
void buildComponents(BuildContext& ctx, const json& list, SceneObject* object, const std::string& path) {
    if (!list.is_array()) {
        ctx.error(path, "'components' must be a list");
        return;
    }
    for (const json& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.error(path, "a component needs a \"type\" text");
            continue;
        }
        std::string type = cj["type"].get<std::string>();
        auto component = ComponentRegistry::instance().create(type);
        if (!component) {
            ctx.error(path, "unknown component type '" + type + "'");
            continue;
        }
        // Ownership passes to the object; the raw pointer is for the setup below.
        Component* c = object->addComponent(std::move(component));
        if (auto e = cj.find("enabled"); e != cj.end()) {
            if (e->is_boolean())
                c->setEnabled(e->get<bool>());
            else
                ctx.error(path + " (" + type + ")", "'enabled' must be a boolean");
        }
        // Field errors carry the object path and the type, as in "/Door (Light)" for a Light on
        // the root object Door. The component is attached before its fields are read, so it stays
        // on the object even if some of them are bad.
        FieldReader reader(ctx, &cj, nullptr, path + " (" + type + ")");
        c->describe(reader);
        // These two keys are handled in this loop, not by the component's describe, so they are
        // named here to keep them from being reported as unknown.
        reader.reportUnknown({"type", "enabled"});
    }
}

} // namespace

// Recurses through the children, and through buildTemplateInstance, which calls back with a merged
// record. Null comes from a record of the wrong shape, one past the depth limit or a template that
// cannot be expanded. Other problems are reported to ctx and the object is still made without the
// faulty part.
SceneObject* buildObject(BuildContext& ctx, const json& o, SceneObject* parent, const std::string& parentPath) {
    if (!o.is_object()) {
        ctx.error(parentPath.empty() ? "/" : parentPath, "an object must be a JSON object");
        return nullptr;
    }
    // Root records arrive at depth 0, so kMaxObjectDepth levels are built and the next one is
    // refused. The test stands before the template branch and so covers instances as well.
    if (ctx.objectDepth >= kMaxObjectDepth) {
        ctx.error(parentPath + "/" + recordName(o),
                  "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    // Taken before the level is counted: the merged record comes back through this function and is
    // counted then, so an instance costs one level, not two.
    if (o.contains("template")) return buildTemplateInstance(ctx, o, parent, parentPath);
    NestingLevel level(ctx);

    std::string name = recordName(o);
    std::string path = parentPath + "/" + name;
    SceneObject* object = ctx.scene.createObject(name, parent);

    static const std::set<std::string> known = {
        "name", "id", "tag", "shown", "position", "rotation", "scale", "keepAcrossLoads", "components", "children"};
    for (auto& [key, value] : o.items())
        if (!known.count(key)) ctx.error(path, "unknown object field '" + key + "'");

    if (auto it = o.find("id"); it != o.end()) {
        // emplace does not overwrite, so with a duplicate id the first object keeps it and
        // references go there. The later object is still built.
        if (!it->is_string())
            ctx.error(path, "'id' must be a text");
        else if (!ctx.ids.emplace(it->get<std::string>(), object).second)
            ctx.error(path, "duplicate id '" + it->get<std::string>() + "'");
    }
    if (auto it = o.find("tag"); it != o.end()) {
        if (it->is_string())
            object->setTag(it->get<std::string>());
        else
            ctx.error(path, "'tag' must be a text");
    }
    if (auto it = o.find("shown"); it != o.end()) {
        if (it->is_boolean())
            object->setShown(it->get<bool>());
        else
            ctx.error(path, "'shown' must be a boolean");
    }
    if (auto it = o.find("keepAcrossLoads"); it != o.end()) {
        // The call can only switch the flag on, so a written false needs no action.
        if (!it->is_boolean())
            ctx.error(path, "'keepAcrossLoads' must be a boolean");
        else if (it->get<bool>())
            object->keepAcrossLoads();
    }
    // One variable serves the three reads; a value left by a failed read is not used, because each
    // setter runs only after a successful one.
    Vec3 v;
    if (readVec3(o, "position", v, ctx, path)) object->setLocalPosition(v);
    if (readVec3(o, "rotation", v, ctx, path)) object->setLocalEulerAngles(v);
    if (readVec3(o, "scale", v, ctx, path)) object->setLocalScale(v);

    if (auto it = o.find("components"); it != o.end()) buildComponents(ctx, *it, object, path);
    if (auto it = o.find("children"); it != o.end()) {
        if (!it->is_array())
            ctx.error(path, "'children' must be a list");
        else
            for (const json& child : *it) buildObject(ctx, child, object, path);
    }
    return object;
}

// Returns the objects that could be built, in record order; failed records leave no null entries,
// so positions may differ from those in the list.
std::vector<SceneObject*> buildObjects(BuildContext& ctx, const json& records, SceneObject* parent) {
    std::vector<SceneObject*> roots;
    if (!records.is_array()) {
        ctx.error("/", "'objects' must be a list");
        return roots;
    }
    // An empty parent path makes a root record's path "/Name".
    std::string parentPath = parent ? parent->path() : "";
    for (const json& o : records)
        if (SceneObject* built = buildObject(ctx, o, parent, parentPath)) roots.push_back(built);
    // Done once after the whole list, because a reference may name an object that appears later in
    // it.
    ctx.resolveLinks();
    return roots;
}

} // namespace eng
