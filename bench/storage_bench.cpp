// One committed write and one read of the money balance: both happen on every drill cut.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/preferences_store.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable string
        // that ends with them.
        std::string pattern = (std::filesystem::temp_directory_path() / "drill-storage-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_PreferencesWriteInt(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it: the store is gone by the time its
    // folder is removed.
    BenchFolder folder;
    eng::PreferencesStore store(folder.path() / "preferences.db");
    std::int32_t money = 0;
    for (auto _ : state) {
        store.setInt("MoneyAmount", money);
        // The value changes every time (0, 50, 100), so no write repeats the one before.
        money += 50;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferencesWriteInt);

void BM_PreferencesReadInt(benchmark::State& state) {
    BenchFolder folder;
    eng::PreferencesStore store(folder.path() / "preferences.db");
    // Stored before the loop, so that the timed reads look up a key that exists.
    store.setInt("MoneyAmount", 1250);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("MoneyAmount"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferencesReadInt);

} // namespace
