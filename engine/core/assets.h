#pragma once
// Assets named in scene data (materials, textures, sounds, sprites, ...).
// Each engine module registers a loader for its kind; definitions come from
// JSON files under data/assets/: { "<kind>": { "<name>": { ...definition... } } }.
// Loaded assets are cached and shared across scene loads. A data reload reads the
// definitions into a fresh set (replaceInstance), so what the running scene holds
// stays valid until that scene is gone.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/fields.h"

namespace eng {

// Which asset kind a C++ type is; specialised by the module that owns the type.
template <class T>
struct AssetTraits;

struct AssetSlot {
    const char* kind;
    std::string& name;
    std::function<void(std::shared_ptr<void>)> assign;
};

template <class T>
struct AssetRef {
    std::string name;
    std::shared_ptr<T> ptr;
    T* get() const { return ptr.get(); }
    T* operator->() const { return ptr.get(); }
    explicit operator bool() const { return ptr != nullptr; }
};

template <class T>
void FieldVisitor::operator()(const char* name, AssetRef<T>& ref) {
    AssetSlot slot{AssetTraits<T>::kind, ref.name,
                   [&ref](std::shared_ptr<void> p) { ref.ptr = std::static_pointer_cast<T>(p); }};
    visitAsset(name, slot);
}

class Assets {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& name, const nlohmann::json& definition,
                                                       std::string& error)>;
    // The set in use. Loaders and scene data reach assets through it.
    static Assets& instance();
    // Puts `next` in use and hands back the set that was (null `next` leaves an empty set).
    static std::unique_ptr<Assets> replaceInstance(std::unique_ptr<Assets> next);

    void registerKind(const std::string& kind, Loader loader);
    bool hasKind(const std::string& kind) const { return loaders_.count(kind) != 0; }
    // Adds definitions from a JSON document; returns false with error set on bad shape.
    bool addDefinitions(const nlohmann::json& document, std::string& error);
    bool addDefinitionFile(const std::string& path, std::string& error);
    bool hasDefinition(const std::string& kind, const std::string& name) const;
    // Adds an already-made asset (tests, code-made content).
    void put(const std::string& kind, const std::string& name, std::shared_ptr<void> asset);

    // Loads every defined asset of the kind not loaded yet, on all cores at once.
    // Only for kinds whose loader needs nothing but its own definition (no other
    // asset, no shared state), such as pictures made in code. An asset that fails
    // stays unloaded, so its first use reports the error as usual.
    void loadAllInParallel(const std::string& kind);

    // The asset, loading it on first use; null with error set when it cannot be had.
    std::shared_ptr<void> get(const std::string& kind, const std::string& name, std::string& error);
    template <class T>
    std::shared_ptr<T> get(const std::string& name) {
        std::string error;
        return std::static_pointer_cast<T>(get(AssetTraits<T>::kind, name, error));
    }

    // Takes over from `previous` every loaded asset of the kind whose definition is the
    // same in both sets and names no file (made in code from its definition alone, so
    // making it again would give the same thing). Files may have changed and are read anew.
    void adoptUnchanged(const Assets& previous, const std::string& kind);

    void clear();

private:
    std::map<std::string, Loader> loaders_;
    std::map<std::string, std::map<std::string, std::shared_ptr<nlohmann::json>>> definitions_;
    std::map<std::string, std::map<std::string, std::shared_ptr<void>>> cache_;
};

} // namespace eng
