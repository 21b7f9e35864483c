// Reference resolution for scene data: ids and paths to objects, and the pass that
// settles every reference once the whole build exists.
#include "engine/core/scene_build_context.h"

#include "engine/core/scene.h"

namespace eng {

SceneObject* BuildContext::lookup(const std::string& ref, const std::string& where) {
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

void BuildContext::resolveLinks() {
    // By index and through a copy: a resolver may add links, which moves the list.
    for (size_t i = 0; i < links.size(); ++i) {
        auto resolve = links[i].resolve;
        resolve(*this);
    }
}

} // namespace eng
