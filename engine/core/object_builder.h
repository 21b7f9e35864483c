#pragma once
// Building scene objects from their records in scene data (used by the scene loader's
// own files): name, id, tag, flags and pose, components with their fields, children,
// and copies of templates, within a nesting limit and without template cycles.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

struct BuildContext;
class SceneObject;

// Builds one object record (and its subtree) under parent; null when the record is not
// an object at all or cannot be built. Every problem goes to ctx.
SceneObject* buildObject(BuildContext& ctx, const nlohmann::json& record, SceneObject* parent,
                         const std::string& parentPath);

// Builds every record of a list under parent and then resolves the references.
std::vector<SceneObject*> buildObjects(BuildContext& ctx, const nlohmann::json& records, SceneObject* parent);

} // namespace eng
