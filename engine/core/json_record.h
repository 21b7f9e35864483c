#pragma once
// Fills a record (anything with describe(FieldVisitor&)) from a JSON object with
// the same rules and messages as a component's fields in scene data, so that an
// asset definition reads exactly like the same data written inline in a scene.
// References mean nothing outside a scene and come out as errors.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/fields.h"

namespace eng {

// False with error set (every problem, separated by "; ") on a bad shape or an unknown field.
bool readJsonRecord(const nlohmann::json& object, const std::function<void(FieldVisitor&)>& describe,
                    std::string& error);

template <Record T>
bool readJsonRecord(const nlohmann::json& object, T& record, std::string& error) {
    return readJsonRecord(
        object, [&record](FieldVisitor& v) { record.describe(v); }, error);
}

} // namespace eng
