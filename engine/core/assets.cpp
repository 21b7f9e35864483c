/*
 * Keeps named asset definitions, the loaders of each kind and the assets made so far. Definitions
 * are only stored when added; get() runs the kind's loader on first use and caches the result,
 * while loadAllInParallel fills the same cache ahead of time. A reload builds a second set, may
 * carry over assets with adoptUnchanged, and swaps it in with replaceInstance.
 */
#include "engine/core/assets.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/json_input.h"

namespace eng {

namespace {
std::unique_ptr<Assets>& current() {
    static std::unique_ptr<Assets> assets = std::make_unique<Assets>();
    return assets;
}
} // namespace

Assets& Assets::instance() { return *current(); }

std::unique_ptr<Assets> Assets::replaceInstance(std::unique_ptr<Assets> next) {
    // The current set is never null, which instance() relies on. The fresh set has no loaders
    // either, so kinds must be registered again.
    if (!next) next = std::make_unique<Assets>();
    std::swap(current(), next);
    // After the swap `next` holds the former set, and the caller now owns it.
    return next;
}

void Assets::adoptUnchanged(const Assets& previous, const std::string& kind) {
    auto oldCache = previous.cache_.find(kind);
    auto oldDefinitions = previous.definitions_.find(kind);
    auto newDefinitions = definitions_.find(kind);
    if (oldCache == previous.cache_.end() || oldDefinitions == previous.definitions_.end() ||
        newDefinitions == definitions_.end())
        return;
    // Both sets must have their definitions by now; a name without one on either side, such as an
    // asset added with put(), is not carried over.
    auto& cached = cache_[kind];
    for (auto& [name, asset] : oldCache->second) {
        auto was = oldDefinitions->second.find(name);
        auto is = newDefinitions->second.find(name);
        if (was == oldDefinitions->second.end() || is == newDefinitions->second.end()) continue;
        if (*was->second != *is->second || is->second->contains("file")) continue;
        // emplace leaves an asset this set has already loaded in place.
        cached.emplace(name, asset);
    }
}

void Assets::registerKind(const std::string& kind, Loader loader) { loaders_[kind] = std::move(loader); }

bool Assets::addDefinitions(const nlohmann::json& document, std::string& error) {
    if (!document.is_object()) {
        error = "an asset file must hold an object of kinds";
        return false;
    }
    for (auto& [kind, entries] : document.items()) {
        if (!entries.is_object()) {
            error = "asset kind '" + kind + "' must hold an object of named definitions";
            return false;
        }
        // A later definition replaces an earlier one of the same name whole, without merging.
        // Kinds stored before a badly shaped one stay added, and assets already cached are not
        // remade.
        for (auto& [name, def] : entries.items()) definitions_[kind][name] = std::make_shared<nlohmann::json>(def);
    }
    return true;
}

bool Assets::addDefinitionFile(const std::string& path, std::string& error) {
    nlohmann::json doc;
    if (!readJsonFile(path, doc, error)) {
        error = path + ": " + error;
        return false;
    }
    if (!addDefinitions(doc, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool Assets::hasDefinition(const std::string& kind, const std::string& name) const {
    auto c = cache_.find(kind);
    if (c != cache_.end() && c->second.count(name)) return true;
    auto k = definitions_.find(kind);
    return k != definitions_.end() && k->second.count(name);
}

void Assets::put(const std::string& kind, const std::string& name, std::shared_ptr<void> asset) {
    cache_[kind][name] = std::move(asset);
}

std::shared_ptr<void> Assets::get(const std::string& kind, const std::string& name, std::string& error) {
    auto& byName = cache_[kind];
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end()) {
        error = "no loader for asset kind '" + kind + "'";
        return nullptr;
    }
    static const nlohmann::json empty = nlohmann::json::object();
    // A name without a definition is no error here: the loader gets an empty object and may work
    // from the name alone, as the clip loader does with generator names.
    const nlohmann::json* def = &empty;
    if (auto k = definitions_.find(kind); k != definitions_.end())
        if (auto d = k->second.find(name); d != k->second.end()) def = d->second.get();
    auto asset = loader->second(name, *def, error);
    // Failures are not cached, so the next request runs the loader again.
    if (asset) byName[name] = asset;
    return asset;
}

void Assets::loadAllInParallel(const std::string& kind) {
    auto loader = loaders_.find(kind);
    auto defined = definitions_.find(kind);
    if (loader == loaders_.end() || defined == definitions_.end()) return;
    auto& cached = cache_[kind];
    struct Job {
        // Points into definitions_, which must not change until the workers are joined.
        const std::string* name;
        const nlohmann::json* definition;
        std::shared_ptr<void> asset;
    };
    std::vector<Job> jobs;
    for (auto& [name, definition] : defined->second)
        if (!cached.count(name)) jobs.push_back({&name, definition.get(), nullptr});
    if (jobs.empty()) return;

    // The maps are only read while the workers run; results go in afterwards.
    const Loader& load = loader->second;
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter gives each index to one worker, so no two threads write the same job.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::string error;
            jobs[i].asset = load(*jobs[i].name, *jobs[i].definition, error);
        }
    };
    // The core count may be reported as 0, hence the max. With 8 cores and 3 jobs there are 3
    // workers: two threads and the caller.
    const size_t workers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), jobs.size());
    std::vector<std::thread> threads;
    for (size_t i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    for (Job& job : jobs)
        if (job.asset) cached[*job.name] = std::move(job.asset);
}

void Assets::clear() {
    // Loaders stay registered, so new definitions can be added straight away.
    definitions_.clear();
    cache_.clear();
}

} // namespace eng
