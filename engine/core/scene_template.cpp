// Templates: building one into a scene, the library of every template by name, loading
// the template folder and checking each template by building it once.
#include "engine/core/scene_template.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/json_input.h"
#include "engine/core/log.h"
#include "engine/core/object_builder.h"
#include "engine/core/scene.h"
#include "engine/core/scene_build_context.h"
#include "engine/core/scene_loader.h"

using nlohmann::json;

namespace eng {

// Turns template data into scene objects and keeps the templates by name. A folder load parses
// each JSON file and adds it to the library under the file's stem. Instantiating a template builds
// its object tree into a scene, resolves links, and takes the tree down again if a problem was
// reported. Validation runs that same build against a scratch scene. Problems are appended to the
// caller's list, and the overload without a list logs them.
SceneObject* Template::instantiate(Scene& scene, SceneObject* parent, std::vector<LoadError>& errors) const {
    // The list may already hold errors from earlier templates, so only growth past this count
    // fails this build.
    size_t before = errors.size();
    Scene::BuildGuard guard(scene);
    BuildContext ctx(scene, file_, errors);
    ctx.templatesBeingBuilt.push_back(name_); // so that a template including itself is caught at once
    SceneObject* root = buildObject(ctx, data_, parent, parent ? parent->path() : "");
    // Must come before the count check, so that a link error also fails the build.
    ctx.resolveLinks();
    if (errors.size() > before) {
        if (root) scene.destroy(root);
        return nullptr;
    }
    return root;
}

SceneObject* Template::instantiate(Scene& scene, SceneObject* parent) const {
    std::vector<LoadError> errors;
    SceneObject* root = instantiate(scene, parent, errors);
    for (const LoadError& e : errors) logError(e.text());
    return root;
}

namespace {
std::unique_ptr<TemplateLibrary>& currentLibrary() {
    // Never holds null, because replaceInstance turns null into an empty library; instance()
    // relies on that.
    static std::unique_ptr<TemplateLibrary> library = std::make_unique<TemplateLibrary>();
    return library;
}
} // namespace

TemplateLibrary& TemplateLibrary::instance() { return *currentLibrary(); }

std::unique_ptr<TemplateLibrary> TemplateLibrary::replaceInstance(std::unique_ptr<TemplateLibrary> next) {
    if (!next) next = std::make_unique<TemplateLibrary>();
    // After the swap next holds the previous library, so the caller decides how long pointers into
    // it stay valid.
    std::swap(currentLibrary(), next);
    return next;
}

const Template* TemplateLibrary::find(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

void TemplateLibrary::add(std::string name, json data, std::string file) {
    auto t = std::make_unique<Template>(name, std::move(data), std::move(file));
    // A second template of the same name replaces and destroys the first, which ends pointers that
    // find gave out for it.
    templates_[std::move(name)] = std::move(t);
}

void TemplateLibrary::loadFolder(const std::string& folder, std::vector<LoadError>& errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing folder is not an error: nothing is loaded.
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes the load order and the error order
    // repeatable.
    std::sort(files.begin(), files.end());
    for (auto& p : files) {
        json doc;
        std::string error;
        if (!readJsonFile(p.string(), doc, error)) {
            errors.push_back({p.string(), "/", error});
            continue;
        }
        if (!doc.is_object()) {
            errors.push_back({p.string(), "/", "a template file must hold one JSON object"});
            continue;
        }
        add(p.stem().string(), std::move(doc), p.string());
    }
}

void TemplateLibrary::validate(std::vector<LoadError>& errors) const {
    Scene scratch;
    for (auto& [name, t] : templates_) {
        SceneObject* root = t->instantiate(scratch, nullptr, errors);
        // Null means instantiate has already destroyed whatever it had built.
        if (root) scratch.destroy(root);
        scratch.flushDestroyed();
    }
}

} // namespace eng
