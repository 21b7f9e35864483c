/*
 * Turns the JSON files of a resource folder into shared ad objects and hands out the same pointers
 * to everyone who asks. Lookups go through current(), which reads the folder the first time a
 * resource root is seen and reuses the result afterwards. Because the objects are shared, a flag
 * or subscriber set through one pointer is visible through the others.
 */
#include "game/ads/AdDefinitions.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/ads/BannerAds.h"
#include "game/ads/InterstitialAds.h"
#include "game/ads/RewardedAds.h"

namespace game {

namespace {

// Parallel lists: names[i] belongs to ads[i], so the two must grow and shrink together.
struct Library {
    std::vector<std::string> names;
    std::vector<std::shared_ptr<BaseAds>> ads;
};

std::shared_ptr<BaseAds> makeOfKind(const std::string& kind) {
    if (kind == "banner") return std::make_shared<BannerAds>();
    if (kind == "interstitial") return std::make_shared<InterstitialAds>();
    if (kind == "rewarded") return std::make_shared<RewardedAds>();
    return nullptr;
}

void readFolder(Library& lib) {
    lib.names.clear();
    lib.ads.clear();
    for (eng::Resources::DataObject& object : eng::Resources::loadAll(AdDefinitions::kFolder)) {
        std::string path = std::string(AdDefinitions::kFolder) + "/" + object.name + ".json";
        std::string kind = object.data.value("kind", "");
        std::shared_ptr<BaseAds> ad = makeOfKind(kind);
        if (!ad) {
            eng::logError(path + ": '" + kind + "' is not an ad kind (banner, interstitial or rewarded); skipped");
            continue;
        }
        // The class is already chosen and describe() names only _adId, so the record reader gets
        // the data without this key.
        object.data.erase("kind");
        std::string error;
        if (!eng::readJsonRecord(object.data, *ad, error)) {
            eng::logError(path + ": " + error + "; skipped");
            continue;
        }
        // Reached only after both checks, so a skipped file leaves no gap: if the second of three
        // files is bad, the third lands at index 1 in both lists.
        lib.names.push_back(object.name);
        lib.ads.push_back(std::move(ad));
    }
}

// One library per resource folder, kept for the process: a folder read once
// always gives the same objects, which scene data may already hold.
Library& current() {
    static std::map<std::string, Library> byRoot;
    // try_emplace leaves an existing entry untouched, and map nodes do not move, so references
    // returned earlier survive the arrival of another root.
    auto [it, added] = byRoot.try_emplace(eng::Resources::root());
    if (added) readFolder(it->second);
    return it->second;
}

} // namespace

const std::vector<std::shared_ptr<BaseAds>>& AdDefinitions::all() { return current().ads; }

std::shared_ptr<BaseAds> AdDefinitions::find(const std::string& name) {
    Library& lib = current();
    for (size_t i = 0; i < lib.names.size(); ++i)
        if (lib.names[i] == name) return lib.ads[i];
    return nullptr;
}

// Resets the objects in place instead of reading the folder again, so pointers already held
// elsewhere stay valid.
void AdDefinitions::resetAll() {
    for (const std::shared_ptr<BaseAds>& ad : current().ads) {
        ad->IsLoaded(false);
        ad->IsFailedLoaded(false);
        ad->OnLoadedAd.clear();
    }
}

void AdDefinitions::registerAssetKind() {
    eng::Assets::instance().registerKind(
        eng::AssetTraits<BaseAds>::kind,
        [](const std::string& name, const nlohmann::json&, std::string& error) -> std::shared_ptr<void> {
            // Held as a BaseAds pointer, whatever the derived class, before its type is erased to
            // void; a cast back must therefore go to BaseAds.
            std::shared_ptr<BaseAds> ad = find(name);
            if (!ad) error = "no ad definition " + std::string(kFolder) + "/" + name + ".json";
            return ad;
        });
}

} // namespace game
