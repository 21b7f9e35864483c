#pragma once
// An ad definition: one ad unit the game knows, read from the resource folder
// "Data/Ads". The same object is shared by the ads manager, which records its
// load result, and by every flow that asks it to show.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/fields.h"

namespace game {

class BaseAds {
public:
    virtual ~BaseAds() = default;

    const std::string& AdId() const { return _adId; }
    bool IsLoaded() const { return _isLoaded; }
    void IsLoaded(bool loaded) { _isLoaded = loaded; }
    bool IsFailedLoaded() const { return _isFailedLoaded; }
    void IsFailedLoaded(bool failed) { _isFailedLoaded = failed; }

    // Called by the ads manager right after it asked for this unit's load.
    std::vector<std::function<void()>> OnLoadedAd;

    // Asks the ads manager to show this unit; a unit whose load failed stays silent.
    virtual void Show();

    // The definition data.
    void describe(eng::FieldVisitor& v) { v("_adId", _adId); }

private:
    std::string _adId;
    bool _isLoaded = false;
    bool _isFailedLoaded = false;
};

} // namespace game

template <>
struct eng::AssetTraits<game::BaseAds> {
    static constexpr const char* kind = "ad";
};
