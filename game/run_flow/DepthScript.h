#pragma once
// The depth meter: every frame the depth of the machine in whole metres on one
// label ("50 m" with the unit word in the player's language), the best depth
// ever reached on another ("MAX: 95"). The best depth is kept when a run ends.
// The terrain generator tells it where this run's ground begins (plusDepth).
#include <cstdint>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "game/run/BestDepthKeeper.h"
#include "game/world/TerrainDepthSource.h"

namespace game {

class DepthScript : public BestDepthKeeper, public TerrainDepthSource {
public:
    static constexpr float kZeroHeight = 2.1f; // the machine's height at depth 0 with no offset
    static constexpr const char* kHighscoreKey = "Highscore";

    eng::Ref<eng::SceneObject> _machineOB;
    eng::Ref<eng::Label> _depthText;
    eng::Ref<eng::Label> _highscoreText;
    std::int32_t plusDepth = 0; // metres above this run's ground: where its stage begins
    float depthNumber = 0.0f;

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // Keeps depthNumber as "Highscore" when it beats the stored best, and shows it.
    void tryHighScore() override;

    void setPlusDepth(std::int32_t metres) override { plusDepth = metres; }
    float currentDepth() const override { return depthNumber; }

    // plusDepth + 2.1 - height, never below 0.
    static float depthAt(float height, std::int32_t plusDepth);
    // A number of metres with no decimals, rounded the way printf rounds.
    static std::string wholeMetres(float metres);

private:
    void showHighscore();
};

} // namespace game
