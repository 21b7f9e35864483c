/*
 * Keeps the preferences store and the save file together in one optional, so both open and close
 * as a pair. open and openInMemory empty it before filling it; the two accessors go through
 * currentOrInMemory, which fills it in memory when nothing is open.
 */
#include "game/save/Stores.h"

#include <optional>
#include <system_error>

#include "engine/core/log.h"

namespace game::Stores {
namespace {

struct OpenStores {
    eng::PreferencesStore preferences;
    eng::SaveFile saveFile;
};

std::optional<OpenStores>& current() {
    static std::optional<OpenStores> stores;
    return stores;
}

OpenStores& currentOrInMemory() {
    if (!current()) {
        eng::logWarning("Stores used before Stores::open; keeping preferences and saves in memory only");
        openInMemory();
    }
    return *current();
}

} // namespace

void open(const std::filesystem::path& dataDirectory) {
    // The old pair is destroyed before the new one is built, so the two never overlap on the same
    // folder.
    close();
    std::error_code error; // a folder that cannot be made shows up as the stores' own open error
    std::filesystem::create_directories(dataDirectory, error);
    current().emplace(OpenStores{eng::PreferencesStore(dataDirectory / kPreferencesFileName),
                                 eng::SaveFile(dataDirectory / kSaveFileName)});
}

void openInMemory() {
    close();
    current().emplace(OpenStores{eng::PreferencesStore::inMemory(), eng::SaveFile::inMemory()});
}

// References handed out earlier by preferences() and saveFile() dangle after this.
void close() { current().reset(); }

bool isOpen() { return current().has_value(); }

eng::PreferencesStore& preferences() { return currentOrInMemory().preferences; }

eng::SaveFile& saveFile() { return currentOrInMemory().saveFile; }

} // namespace game::Stores
