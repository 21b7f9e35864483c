#pragma once
// A button that asks one ad unit to show.
#include "engine/core/assets.h"
#include "engine/core/scene_object.h"
#include "game/ads/BaseAds.h"

namespace game {

class CallAd : public eng::Component {
public:
    eng::AssetRef<BaseAds> Ad;

    void describe(eng::FieldVisitor& v) override {
        v("Ad", Ad);
        v.handler("ShowAd", this, &CallAd::ShowAd);
    }
    void ShowAd() {
        if (Ad) Ad->Show();
    }
};

} // namespace game
