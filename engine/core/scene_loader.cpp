#include "engine/core/scene_loader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "engine/core/assets.h"
#include "engine/core/color_text.h"
#include "engine/core/component_registry.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_template.h"

using nlohmann::json;

namespace eng {
namespace {

struct PendingLink {
    std::string where; // object path and field, for messages
    std::function<void(struct BuildContext&)> resolve;
};

struct BuildContext {
    Scene& scene;
    const std::string& file;
    std::vector<LoadError>& errors;
    std::map<std::string, SceneObject*> ids;
    std::vector<PendingLink> links;

    void error(const std::string& path, const std::string& message) { errors.push_back({file, path, message}); }

    // "#id" or "/Path"; null on failure (with an error).
    SceneObject* lookup(const std::string& ref, const std::string& where) {
        if (!ref.empty() && ref[0] == '#') {
            auto it = ids.find(ref.substr(1));
            if (it != ids.end()) return it->second;
        } else if (!ref.empty() && ref[0] == '/') {
            if (SceneObject* o = scene.findByPath(ref)) return o;
        } else {
            error(where, "reference '" + ref + "' must start with '#' (an id) or '/' (a path)");
            return nullptr;
        }
        error(where, "dangling reference '" + ref + "'");
        return nullptr;
    }
};

const char* typeNameOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a text";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// Reads field values from one JSON object (or, for list elements, one JSON value).
class Reader final : public FieldVisitor {
public:
    Reader(BuildContext& ctx, const json* object, const json* element, std::string where)
        : ctx_(ctx), object_(object), element_(element), where_(std::move(where)) {}

    void reportUnknown(std::initializer_list<const char*> allowed) {
        if (!object_) return;
        for (auto& [key, value] : object_->items()) {
            bool ok = consumed_.count(key) != 0;
            for (const char* a : allowed) ok = ok || key == a;
            if (!ok) ctx_.error(where_, "unknown field '" + key + "'");
        }
    }

    void visit(const char* name, bool& v) override {
        if (const json* j = take(name)) j->is_boolean() ? void(v = j->get<bool>()) : mismatch(name, "a boolean", *j);
    }
    void visit(const char* name, int& v) override {
        if (const json* j = take(name))
            j->is_number_integer() ? void(v = j->get<int>()) : mismatch(name, "an integer", *j);
    }
    void visit(const char* name, float& v) override {
        if (const json* j = take(name)) j->is_number() ? void(v = j->get<float>()) : mismatch(name, "a number", *j);
    }
    void visit(const char* name, std::string& v) override {
        if (const json* j = take(name)) j->is_string() ? void(v = j->get<std::string>()) : mismatch(name, "a text", *j);
    }
    void visit(const char* name, Vec2& v) override { readVector(name, &v.x, 2); }
    void visit(const char* name, Vec3& v) override { readVector(name, &v.x, 3); }
    void visit(const char* name, Vec4& v) override {
        const json* j = peek(name);
        if (j && j->is_string()) {
            take(name);
            if (!parseHexColor(j->get<std::string>(), v))
                ctx_.error(where_,
                           "field '" + std::string(name) + "': '" + j->get<std::string>() +
                               "' is not a colour like #rrggbb or #rrggbbaa");
            return;
        }
        readVector(name, &v.x, 4);
    }

    void visitObjectRef(const char* name, Ref<SceneObject>& ref) override {
        const json* j = take(name);
        if (!j || j->is_null()) return;
        if (!j->is_string()) return mismatch(name, "a reference text", *j);
        std::string target = j->get<std::string>();
        std::string where = place(name);
        ctx_.links.push_back({where, [&ref, target, where](BuildContext& ctx) {
                                  if (SceneObject* o = ctx.lookup(target, where)) ref.reset(o);
                              }});
    }

    void visitComponentRef(const char* name, ComponentRefSlot& slot) override {
        const json* j = take(name);
        if (!j || j->is_null()) return;
        if (!j->is_string()) return mismatch(name, "a reference text", *j);
        std::string target = j->get<std::string>();
        std::string where = place(name);
        ctx_.links.push_back({where, [slot, target, where](BuildContext& ctx) {
                                  SceneObject* o = ctx.lookup(target, where);
                                  if (!o) return;
                                  Component* c = slot.findOn(o);
                                  if (!c)
                                      ctx.error(where, "'" + target + "' has no component of the field's kind");
                                  else
                                      slot.assign(c);
                              }});
    }

    void visitTemplate(const char* name, TemplateRef& ref) override {
        const json* j = take(name);
        if (!j || j->is_null()) return;
        if (!j->is_string()) return mismatch(name, "a template name", *j);
        ref.name = j->get<std::string>();
        // Templates may refer to each other in any order: resolve after the library is loaded.
        std::string where = place(name);
        ctx_.links.push_back({where, [&ref, where](BuildContext& ctx) {
                                  ref.templ = TemplateLibrary::instance().find(ref.name);
                                  if (!ref.templ) ctx.error(where, "unknown template '" + ref.name + "'");
                              }});
    }

    void visitAsset(const char* name, AssetSlot& slot) override {
        const json* j = take(name);
        if (!j || j->is_null()) return;
        if (!j->is_string()) return mismatch(name, "an asset name", *j);
        slot.name = j->get<std::string>();
        std::string error;
        auto asset = Assets::instance().get(slot.kind, slot.name, error);
        if (!asset)
            ctx_.error(where_,
                       "field '" + std::string(name) + "': " + std::string(slot.kind) + " '" + slot.name +
                           "' cannot be loaded" + (error.empty() ? "" : ": " + error));
        else
            slot.assign(asset);
    }

    void visitList(const char* name, ListSlot& slot) override {
        const json* j = take(name);
        if (!j) return;
        if (!j->is_array()) return mismatch(name, "a list", *j);
        slot.resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            Reader element(ctx_, nullptr, &(*j)[i], place(name) + "[" + std::to_string(i) + "]");
            slot.visitElement(i, element);
        }
    }

    void visitRecord(const char* name, RecordSlot& slot) override {
        const json* j = take(name);
        if (!j) return;
        if (!j->is_object()) return mismatch(name, "an object", *j);
        Reader inner(ctx_, j, nullptr, place(name));
        slot.describe(inner);
        inner.reportUnknown({});
    }

    void visitCalls(const char* name, CallList& list) override {
        const json* j = take(name);
        if (!j) return;
        if (!j->is_array()) return mismatch(name, "a list of handler calls", *j);
        list.calls.resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            const json& entry = (*j)[i];
            std::string where = place(name) + "[" + std::to_string(i) + "]";
            if (!entry.is_object() || !entry.contains("target") || !entry.contains("handler") ||
                !entry["target"].is_string() || !entry["handler"].is_string()) {
                ctx_.error(where, "a handler call needs \"target\" and \"handler\" texts");
                continue;
            }
            BoundCall& call = list.calls[i];
            call.handler = entry["handler"].get<std::string>();
            std::string target = entry["target"].get<std::string>();
            std::string component = entry.value("component", "");
            json arg = entry.value("arg", json());
            ctx_.links.push_back({where, [&call, target, component, arg, where](BuildContext& ctx) {
                                      SceneObject* o = ctx.lookup(target, where);
                                      if (!o) return;
                                      for (auto& c : o->components()) {
                                          if (!component.empty() && c->typeName() != component) continue;
                                          HandlerSlot slot = c->findHandler(call.handler);
                                          if (!slot.call) continue;
                                          call.target.reset(c.get());
                                          call.arg = convertArg(arg, slot.argKind);
                                          return;
                                      }
                                      ctx.error(where,
                                                "unknown handler '" + call.handler + "' on '" + target + "'" +
                                                    (component.empty() ? "" : " (" + component + ")"));
                                  }});
        }
    }

private:
    static HandlerArg convertArg(const json& arg, HandlerArgKind kind) {
        switch (kind) {
            case HandlerArgKind::None:
                return std::monostate{};
            case HandlerArgKind::Bool:
                return arg.is_boolean() ? arg.get<bool>() : false;
            case HandlerArgKind::Int:
                return arg.is_number() ? arg.get<int>() : 0;
            case HandlerArgKind::Float:
                return arg.is_number() ? arg.get<float>() : 0.0f;
            case HandlerArgKind::Text:
                return arg.is_string() ? arg.get<std::string>() : std::string();
        }
        return std::monostate{};
    }

    // Where a field is, for messages; a list element already carries its field's name.
    std::string place(const char* name) const {
        if (element_) return where_;
        return (where_.empty() ? "" : where_ + " ") + "field '" + name + "'";
    }

    const json* peek(const char* name) const {
        if (element_) return element_;
        auto it = object_->find(name);
        return it == object_->end() ? nullptr : &*it;
    }
    const json* take(const char* name) {
        const json* j = peek(name);
        if (j && object_) consumed_.insert(name);
        return j;
    }
    void mismatch(const char* name, const char* expected, const json& got) {
        ctx_.error(where_, "field '" + std::string(name) + "' must be " + expected + ", not " + typeNameOf(got));
    }
    void readVector(const char* name, float* out, size_t n) {
        const json* j = take(name);
        if (!j) return;
        if (!j->is_array() || j->size() != n) {
            ctx_.error(where_, "field '" + std::string(name) + "' must be a list of " + std::to_string(n) + " numbers");
            return;
        }
        for (size_t i = 0; i < n; ++i) {
            if (!(*j)[i].is_number()) {
                ctx_.error(where_,
                           "field '" + std::string(name) + "' must be a list of " + std::to_string(n) + " numbers");
                return;
            }
        }
        for (size_t i = 0; i < n; ++i) out[i] = (*j)[i].get<float>();
    }

    BuildContext& ctx_;
    const json* object_;
    const json* element_;
    std::string where_;
    std::set<std::string> consumed_;
};

bool readVec3(const json& o, const char* key, Vec3& out, BuildContext& ctx, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number()) {
        ctx.error(where, std::string("'") + key + "' must be a list of 3 numbers");
        return false;
    }
    out = Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    return true;
}

SceneObject* buildObject(BuildContext& ctx, const json& o, SceneObject* parent, const std::string& parentPath);

// An object written as {"template": "Name", ...}: the template's tree, with this
// entry's own name, id, tag, pose and flags laid over its root and its children added.
SceneObject* buildTemplateInstance(BuildContext& ctx, const json& o, SceneObject* parent,
                                   const std::string& parentPath) {
    std::string where = parentPath + "/" + o.value("name", std::string("Object"));
    if (!o["template"].is_string()) {
        ctx.error(where, "'template' must be a template name");
        return nullptr;
    }
    const Template* templ = TemplateLibrary::instance().find(o["template"].get<std::string>());
    if (!templ) {
        ctx.error(where, "unknown template '" + o["template"].get<std::string>() + "'");
        return nullptr;
    }
    json merged = templ->data();
    for (auto& [key, value] : o.items()) {
        if (key == "template") continue;
        if (key == "children") {
            json& children = merged["children"];
            if (!children.is_array()) children = json::array();
            for (const json& child : value) children.push_back(child);
        } else if (key == "components") {
            ctx.error(where, "a template instance cannot add components; make another template");
        } else {
            merged[key] = value;
        }
    }
    return buildObject(ctx, merged, parent, parentPath);
}

SceneObject* buildObject(BuildContext& ctx, const json& o, SceneObject* parent, const std::string& parentPath) {
    if (o.is_object() && o.contains("template")) return buildTemplateInstance(ctx, o, parent, parentPath);
    if (!o.is_object()) {
        ctx.error(parentPath.empty() ? "/" : parentPath, "an object must be a JSON object");
        return nullptr;
    }
    std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "Object";
    std::string path = parentPath + "/" + name;
    SceneObject* object = ctx.scene.createObject(name, parent);

    static const std::set<std::string> known = {
        "name", "id", "tag", "shown", "position", "rotation", "scale", "keepAcrossLoads", "components", "children"};
    for (auto& [key, value] : o.items())
        if (!known.count(key)) ctx.error(path, "unknown object field '" + key + "'");

    if (auto it = o.find("id"); it != o.end()) {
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
    if (auto it = o.find("keepAcrossLoads"); it != o.end() && it->is_boolean() && it->get<bool>())
        object->keepAcrossLoads();
    Vec3 v;
    if (readVec3(o, "position", v, ctx, path)) object->setLocalPosition(v);
    if (readVec3(o, "rotation", v, ctx, path)) object->setLocalEulerAngles(v);
    if (readVec3(o, "scale", v, ctx, path)) object->setLocalScale(v);

    if (auto it = o.find("components"); it != o.end()) {
        if (!it->is_array())
            ctx.error(path, "'components' must be a list");
        else {
            for (const json& cj : *it) {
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
                Component* c = object->addComponent(std::move(component));
                if (auto e = cj.find("enabled"); e != cj.end()) {
                    if (e->is_boolean())
                        c->setEnabled(e->get<bool>());
                    else
                        ctx.error(path + " (" + type + ")", "'enabled' must be a boolean");
                }
                Reader reader(ctx, &cj, nullptr, path + " (" + type + ")");
                c->describe(reader);
                reader.reportUnknown({"type", "enabled"});
            }
        }
    }
    if (auto it = o.find("children"); it != o.end()) {
        if (!it->is_array())
            ctx.error(path, "'children' must be a list");
        else
            for (const json& child : *it) buildObject(ctx, child, object, path);
    }
    return object;
}

void logAll(const std::vector<LoadError>& errors, size_t from) {
    for (size_t i = from; i < errors.size(); ++i) logError(errors[i].text());
}

} // namespace

std::vector<SceneObject*> SceneLoader::build(Scene& scene, const json& objects, SceneObject* parent,
                                             const std::string& file, std::vector<LoadError>& errors) {
    Scene::BuildGuard guard(scene);
    BuildContext ctx{scene, file, errors, {}, {}};
    std::vector<SceneObject*> roots;
    if (!objects.is_array()) {
        ctx.error("/", "'objects' must be a list");
        return roots;
    }
    std::string parentPath = parent ? parent->path() : "";
    for (const json& o : objects)
        if (SceneObject* built = buildObject(ctx, o, parent, parentPath)) roots.push_back(built);
    for (size_t i = 0; i < ctx.links.size(); ++i) ctx.links[i].resolve(ctx);
    return roots;
}

bool SceneLoader::loadSceneData(Scene& scene, const json& document, const std::string& file,
                                std::vector<LoadError>& errors) {
    size_t before = errors.size();
    if (!document.is_object() || !document.contains("objects")) {
        errors.push_back({file, "/", "a scene file must be an object with an \"objects\" list"});
        logAll(errors, before);
        return false;
    }
    auto roots = build(scene, document["objects"], nullptr, file, errors);
    if (errors.size() > before) {
        logAll(errors, before);
        for (SceneObject* r : roots) scene.destroy(r);
        scene.flushDestroyed();
        logError(file + ": " + std::to_string(errors.size() - before) + " problem(s); the scene was not started");
        return false;
    }
    scene.activate(roots);
    return true;
}

bool SceneLoader::loadSceneFile(Scene& scene, const std::string& path, std::vector<LoadError>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back({path, "/", "cannot open the scene file"});
        logAll(errors, errors.size() - 1);
        return false;
    }
    json document = json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        errors.push_back({path, "/", "not valid JSON"});
        logAll(errors, errors.size() - 1);
        return false;
    }
    return loadSceneData(scene, document, path, errors);
}

// ---- templates ----

bool readJsonRecord(const json& object, const std::function<void(FieldVisitor&)>& describe, std::string& error) {
    if (!object.is_object()) {
        error = "must be an object";
        return false;
    }
    Scene outside; // references have nothing to point at here: they come out dangling
    std::vector<LoadError> errors;
    std::string none;
    BuildContext ctx{outside, none, errors, {}, {}};
    Reader reader(ctx, &object, nullptr, "");
    describe(reader);
    reader.reportUnknown({});
    for (auto& link : ctx.links) link.resolve(ctx);
    error.clear();
    for (const LoadError& e : errors) {
        if (!error.empty()) error += "; ";
        error += e.objectPath.empty() ? e.message : e.objectPath + ": " + e.message;
    }
    return errors.empty();
}

SceneObject* Template::instantiate(Scene& scene, SceneObject* parent, std::vector<LoadError>& errors) const {
    size_t before = errors.size();
    auto roots = SceneLoader::build(scene, json::array({data_}), parent, file_, errors);
    if (errors.size() > before) {
        for (SceneObject* r : roots) scene.destroy(r);
        return nullptr;
    }
    return roots.empty() ? nullptr : roots.front();
}

SceneObject* Template::instantiate(Scene& scene, SceneObject* parent) const {
    std::vector<LoadError> errors;
    SceneObject* root = instantiate(scene, parent, errors);
    logAll(errors, 0);
    return root;
}

TemplateLibrary& TemplateLibrary::instance() {
    static TemplateLibrary library;
    return library;
}

const Template* TemplateLibrary::find(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

void TemplateLibrary::add(std::string name, json data, std::string file) {
    auto t = std::make_unique<Template>(name, std::move(data), std::move(file));
    templates_[std::move(name)] = std::move(t);
}

void TemplateLibrary::loadFolder(const std::string& folder, std::vector<LoadError>& errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (auto& p : files) {
        std::ifstream in(p);
        json doc = json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            errors.push_back({p.string(), "/", "a template file must hold one JSON object"});
            continue;
        }
        std::string name = p.stem().string();
        add(name, std::move(doc), p.string());
    }
}

void TemplateLibrary::validate(std::vector<LoadError>& errors) const {
    Scene scratch;
    for (auto& [name, t] : templates_) {
        SceneObject* root = t->instantiate(scratch, nullptr, errors);
        if (root) scratch.destroy(root);
        scratch.flushDestroyed();
    }
}

} // namespace eng
