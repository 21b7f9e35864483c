#pragma once
// Maps the component type names used in scene data to classes. Each module
// registers its kinds explicitly at start-up (static self-registration would be
// dropped by the linker from static libraries).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace eng {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& instance();

    template <class T>
    void add(const std::string& typeName) {
        factories_[typeName] = [] { return std::make_unique<T>(); };
    }
    bool has(const std::string& typeName) const { return factories_.count(typeName) != 0; }
    // A new component of that kind with its type name set, or null.
    std::unique_ptr<Component> create(const std::string& typeName) const;
    size_t size() const { return factories_.size(); }

private:
    std::map<std::string, Factory> factories_;
};

} // namespace eng
