#pragma once
// Templates: a tree of scene objects with components and field values, kept as
// data and copied into the scene by Scene::spawn.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Scene;
class SceneObject;
struct LoadError;

class Template {
public:
    Template(std::string name, nlohmann::json data, std::string file)
        : name_(std::move(name)), data_(std::move(data)), file_(std::move(file)) {}
    const std::string& name() const { return name_; }
    const nlohmann::json& data() const { return data_; }
    const std::string& file() const { return file_; }

    // Builds the tree under parent without bringing it to life (Scene::spawn does that).
    // Returns null if the data has errors; they are logged.
    SceneObject* instantiate(Scene& scene, SceneObject* parent) const;
    // Same, collecting the problems instead of logging them.
    SceneObject* instantiate(Scene& scene, SceneObject* parent, std::vector<LoadError>& errors) const;

private:
    std::string name_;
    nlohmann::json data_;
    std::string file_;
};

struct TemplateRef {
    std::string name;
    const Template* templ = nullptr;
    explicit operator bool() const { return templ != nullptr; }
    const Template& operator*() const { return *templ; }
};

// Every template of the game, by name; one per JSON file in data/templates/.
// Scene data holds templates by pointer, so a data reload reads into a fresh library
// (replaceInstance) and the old one is kept until no scene object can use it.
class TemplateLibrary {
public:
    // The library in use.
    static TemplateLibrary& instance();
    // Puts `next` in use and hands back the library that was (null `next` leaves an empty one).
    static std::unique_ptr<TemplateLibrary> replaceInstance(std::unique_ptr<TemplateLibrary> next);
    const Template* find(const std::string& name) const;
    void add(std::string name, nlohmann::json data, std::string file);
    // Loads every *.json of a folder; a file holds one object tree ({"name":..., ...}).
    void loadFolder(const std::string& folder, std::vector<LoadError>& errors);
    // Checks every template by building it into a scratch scene.
    void validate(std::vector<LoadError>& errors) const;
    void clear() { templates_.clear(); }
    size_t size() const { return templates_.size(); }

private:
    std::map<std::string, std::unique_ptr<Template>> templates_;
};

} // namespace eng
