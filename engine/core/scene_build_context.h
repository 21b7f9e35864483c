#pragma once
// What one build of scene data shares across its objects (used by the scene loader's
// own files): the problems found so far, the ids seen, the references waiting for
// every object to exist, the templates being expanded (to catch one that includes
// itself) and how deep the objects are nested.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/scene_loader.h"

namespace eng {

// Objects nested deeper than this are a load error; far beyond any real scene, and it
// keeps the recursive build well inside the stack.
constexpr int kMaxObjectDepth = 64;

struct BuildContext;

// A reference (object, component, template or handler) resolved once every object of
// the build exists.
struct PendingLink {
    std::string where; // object path and field, for messages
    std::function<void(BuildContext&)> resolve;
};

struct BuildContext {
    Scene& scene;
    const std::string& file;
    std::vector<LoadError>& errors;
    std::map<std::string, SceneObject*> ids;
    std::vector<PendingLink> links;
    std::vector<std::string> templatesBeingBuilt; // outermost first
    int objectDepth = 0;

    BuildContext(Scene& s, const std::string& f, std::vector<LoadError>& e) : scene(s), file(f), errors(e) {}

    void error(const std::string& path, const std::string& message) { errors.push_back({file, path, message}); }

    // "#id" (an id of this build) or "/Path" (an object of the scene); null with an error otherwise.
    SceneObject* lookup(const std::string& ref, const std::string& where);
    // Runs every pending link, including links added while resolving.
    void resolveLinks();
};

} // namespace eng
