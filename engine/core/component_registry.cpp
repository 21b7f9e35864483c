/*
 * Builds components from their type names through registered factories, and stamps each with its
 * name so that handler calls can select by type.
 */
#include "engine/core/component_registry.h"

namespace eng {

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& typeName) const {
    auto it = factories_.find(typeName);
    if (it == factories_.end()) return nullptr;
    auto component = it->second();
    component->typeName_ = typeName;
    return component;
}

} // namespace eng
