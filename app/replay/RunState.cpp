/*
 * Captures, restores and fingerprints the state that a recorded run depends on. snapshotStores and
 * restoreStores copy the two stores out and back as typed key and value pairs under two fixed
 * names. endState reduces a scene to labelled text, with the bulky parts folded into two hashes,
 * and stateHash folds that text into one number. The helpers walk the stores and the object tree
 * in the order they are given, so the same content in another order hashes differently.
 */
#include "app/replay/RunState.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "app/WindowMemory.h"
#include "app/replay/Fnv1a.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/run_flow/DepthScript.h"
#include "game/save/Stores.h"

namespace app {

namespace {

constexpr const char* kPreferences = "preferences";
constexpr const char* kSave = "save";

// The shortest text that reads back as the same float: a summary compares exactly.
std::string exact(float v) {
    char text[32];
    // to_chars writes no terminating zero, so the string is built from the range that ends at end.
    auto [end, problem] = std::to_chars(text, text + sizeof text, v);
    return problem == std::errc() ? std::string(text, end) : "?";
}

// Kept apart from the float version because widening changes the shortest text: 0.1f prints as
// 0.1, but as 0.10000000149011612 once it is a double.
std::string exact(double v) {
    char text[40];
    auto [end, problem] = std::to_chars(text, text + sizeof text, v);
    return problem == std::errc() ? std::string(text, end) : "?";
}

// Pads to 16 digits, so 255 becomes 00000000000000ff; with the terminator that takes 17 of the 20
// characters.
std::string hex(std::uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Where the player's window was is kept beside the game's state, by the app, whenever the
// window moves: no part of the run, and no replay can place a window where the player did.
bool windowPlacementKey(std::string_view key) {
    for (const char* k : {kWindowXKey, kWindowYKey, kWindowWidthKey, kWindowHeightKey, kWindowFullscreenKey})
        if (key == k) return true;
    return false;
}

void hashEntries(Fnv1a& hash, const std::vector<std::pair<std::string, eng::StoredValue>>& entries) {
    for (const auto& [key, value] : entries) {
        if (windowPlacementKey(key)) continue;
        // The type's index goes in ahead of the value, so false and the integer 0 do not feed the
        // hash alike.
        hash.text(key).number(static_cast<std::uint64_t>(value.index()));
        // Integers pass through uint32_t to avoid sign extension: -1 enters as 4294967295.
        if (const bool* b = std::get_if<bool>(&value)) hash.number(static_cast<std::uint64_t>(*b));
        else if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
            hash.number(static_cast<std::uint64_t>(static_cast<std::uint32_t>(*i)));
        else if (const float* f = std::get_if<float>(&value)) hash.number(*f);
        else hash.text(std::get<std::string>(value));
    }
}

std::uint64_t storesHash() {
    Fnv1a hash;
    hashEntries(hash, game::Stores::preferences().entries());
    // Whether the file exists is hashed on its own, because an absent file and one without entries
    // would otherwise add the same nothing.
    hash.number(static_cast<std::uint64_t>(game::Stores::saveFile().fileExists()));
    hashEntries(hash, game::Stores::saveFile().entries());
    return hash.value();
}

// Every live object in scene order: its name, whether it is shown, where it is and how it is turned.
void hashObject(Fnv1a& hash, const eng::SceneObject& object) {
    // An object on its way out is skipped together with its children.
    if (object.isBeingDestroyed()) return;
    const eng::Vec3 p = object.position();
    const eng::Quat q = object.rotation();
    hash.text(object.name()).number(static_cast<std::uint64_t>(object.shownInHierarchy()));
    hash.number(p.x).number(p.y).number(p.z).number(q.x).number(q.y).number(q.z).number(q.w);
    for (const eng::SceneObject* child : object.children()) hashObject(hash, *child);
}

std::uint64_t worldHash(const eng::Scene& scene) {
    Fnv1a hash;
    for (const eng::SceneObject* root : scene.roots()) hashObject(hash, *root);
    return hash.value();
}

// Searches depth first, parent before children, and returns the first meter outside any subtree
// that is being destroyed; null when there is none.
const game::DepthScript* findDepthMeter(const eng::SceneObject& object) {
    if (object.isBeingDestroyed()) return nullptr;
    if (const auto* meter = object.getComponent<game::DepthScript>()) return meter;
    for (const eng::SceneObject* child : object.children())
        if (const game::DepthScript* meter = findDepthMeter(*child)) return meter;
    return nullptr;
}

} // namespace

std::vector<eng::ReplayStore> snapshotStores() {
    std::vector<eng::ReplayStore> stores;
    stores.push_back({kPreferences, true, game::Stores::preferences().entries()});
    stores.push_back({kSave, game::Stores::saveFile().fileExists(), game::Stores::saveFile().entries()});
    return stores;
}

// Only puts keys and removes none, so a key already in the open store but not in the snapshot
// would survive. Entries under an unknown store name are ignored.
void restoreStores(const std::vector<eng::ReplayStore>& stores) {
    for (const eng::ReplayStore& store : stores) {
        for (const auto& [key, value] : store.entries) {
            if (store.name == kPreferences) game::Stores::preferences().put(key, value);
            else if (store.name == kSave && store.present) game::Stores::saveFile().put(key, value);
        }
    }
}

eng::ReplaySummary endState(const eng::Scene& scene, long frames) {
    eng::ReplaySummary end;
    end.emplace_back("frames", std::to_string(frames));
    end.emplace_back("money", std::to_string(game::Stores::preferences().getInt("MoneyAmount")));
    end.emplace_back("stage", std::to_string(game::Stores::preferences().getInt("LevelStage")));
    const game::DepthScript* meter = nullptr;
    for (const eng::SceneObject* root : scene.roots())
        if ((meter = findDepthMeter(*root))) break;
    end.emplace_back("depth", meter ? exact(meter->currentDepth()) : "none");
    end.emplace_back("best depth", exact(game::Stores::preferences().getFloat(game::DepthScript::kHighscoreKey)));
    end.emplace_back("game seconds", exact(scene.time().gameSeconds));
    end.emplace_back("physics steps", std::to_string(scene.physicsStepCount()));
    end.emplace_back("stores", hex(storesHash()));
    end.emplace_back("world", hex(worldHash(scene)));
    return end;
}

// Passes 0 as the frame count, which then adds the same to every hash. Labels are hashed with
// their values, so renaming or reordering an entry in endState changes the result.
std::uint64_t stateHash(const eng::Scene& scene) {
    Fnv1a hash;
    for (const auto& [name, value] : endState(scene, 0)) hash.text(name).text(value);
    return hash.value();
}

} // namespace app
