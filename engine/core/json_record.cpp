// Records outside a scene (asset definitions) read with the scene data's field reader.
#include "engine/core/json_record.h"

#include <nlohmann/json.hpp>

#include "engine/core/field_reader.h"
#include "engine/core/scene.h"
#include "engine/core/scene_build_context.h"

using nlohmann::json;

namespace eng {

bool readJsonRecord(const json& object, const std::function<void(FieldVisitor&)>& describe, std::string& error) {
    if (!object.is_object()) {
        error = "must be an object";
        return false;
    }
    Scene outside; // references have nothing to point at here: they come out dangling
    std::vector<LoadError> errors;
    std::string none;
    BuildContext ctx(outside, none, errors);
    FieldReader reader(ctx, &object, nullptr, "");
    describe(reader);
    reader.reportUnknown({});
    ctx.resolveLinks();
    error.clear();
    for (const LoadError& e : errors) {
        if (!error.empty()) error += "; ";
        error += e.objectPath.empty() ? e.message : e.objectPath + ": " + e.message;
    }
    return errors.empty();
}

} // namespace eng
