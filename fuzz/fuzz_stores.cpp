// The stores: any bytes found in place of the preferences or save file must open (or be
// moved aside) without fault, and afterwards every key written reads back as written.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/preferences_store.h"
#include "engine/storage/save_file.h"

namespace fs = std::filesystem;

namespace {

// Keys of both stores, including the game's own, so that a file written by the game
// (the seeds) has its values read.
const char* const kKeys[] = {
    "MoneyAmount", "_language", "_language_index", "SoundOn", "BestDepth", "tutorial", "biome", "", "x"};

fs::path scratchFolder() {
    // In memory when the machine has a RAM disk: the stores sync to disk on every commit.
    std::error_code ec;
    static const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    static const fs::path folder = base / ("drill-fuzz-stores-" + std::to_string(getpid()));
    return folder;
}

void writeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void exercisePreferences(const fs::path& file) {
    eng::PreferencesStore store(file);
    for (const char* key : kKeys) {
        (void)store.hasKey(key);
        (void)store.getInt(key, -1);
        (void)store.getFloat(key, -1.0f);
        (void)store.getString(key, "none");
    }
    store.setInt("MoneyAmount", 1234);
    store.setFloat("BestDepth", 12.5f);
    store.setString("_language", "pt-BR");
    if (store.getInt("MoneyAmount") != 1234 || store.getFloat("BestDepth") != 12.5f ||
        store.getString("_language") != "pt-BR")
        std::abort();
}

void exerciseSave(const fs::path& file) {
    eng::SaveFile save(file);
    for (const char* key : kKeys) {
        (void)save.keyExists(key);
        (void)save.load<int>(key, -1);
        (void)save.load<bool>(key, false);
        (void)save.load<std::string>(key, "none");
    }
    save.save<int>("tutorial", 3);
    save.save<bool>("biome", true);
    if (save.load<int>("tutorial") != 3 || !save.load<bool>("biome")) std::abort();
}

} // namespace

// With DRILL_FUZZ_WRITE_SEEDS=FOLDER, first writes store files as the game makes them
// into FOLDER: the seeds of the corpus.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* seeds = std::getenv("DRILL_FUZZ_WRITE_SEEDS");
    if (!seeds) return 0;
    eng::setLogToStderr(false);
    const fs::path folder(seeds);
    {
        eng::PreferencesStore store(folder / "preferences.db");
        store.setInt("MoneyAmount", 500);
        store.setFloat("BestDepth", 3.5f);
        store.setString("_language", "en");
        store.setInt("_language_index", 0);
    }
    {
        eng::SaveFile save(folder / "save.db");
        save.save<int>("tutorial", 2);
        save.save<bool>("biome", false);
        save.save<std::string>("x", "text");
        save.save<float>("BestDepth", 1.25f);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::setLogToStderr(false), true);
    (void)quiet;
    const fs::path folder = scratchFolder();
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);

    const fs::path preferences = folder / "preferences.db";
    writeFile(preferences, data, size);
    exercisePreferences(preferences);
    // Reopened: what was just written survives the close. A file the store could not use
    // must have been moved aside for a fresh one; keeping values in memory instead would
    // lose every save on every later start, as the same file fails the same way.
    {
        eng::PreferencesStore again(preferences);
        if (again.getInt("MoneyAmount") != 1234) std::abort();
    }

    const fs::path save = folder / "save.db";
    writeFile(save, data, size);
    exerciseSave(save);

    fs::remove_all(folder, ec);
    return 0;
}
