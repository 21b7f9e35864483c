/*
 * Turns the machine's height into depthNumber every frame and writes it to the depth label.
 * tryHighScore compares that last depth with the best in the preferences store, where a missing
 * entry counts as 0. The best-depth label is rewritten only at start and after a new best.
 */
#include "game/run_flow/DepthScript.h"

#include <cstdio>

#include "game/lang/GameMultiLang.h"
#include "game/save/Stores.h"

namespace game {

void DepthScript::describe(eng::FieldVisitor& v) {
    v("_machineOB", _machineOB);
    v("_depthText", _depthText);
    v("_highscoreText", _highscoreText);
    v("plusDepth", plusDepth);
    v("depthNumber", depthNumber);
}

void DepthScript::onStart() { showHighscore(); }

void DepthScript::onFrame() {
    if (!_machineOB) return; // the label keeps its last text
    depthNumber = depthAt(_machineOB->position().y, plusDepth);
    if (_depthText) _depthText->text = wholeMetres(depthNumber) + " " + GameMultiLang::GetTraduction("metros");
}

void DepthScript::tryHighScore() {
    if (Stores::preferences().getFloat(kHighscoreKey, 0.0f) >= depthNumber) return;
    Stores::preferences().setFloat(kHighscoreKey, depthNumber);
    showHighscore();
}

// With plusDepth 100, height 52.1 gives d = 52.1 - 100 - 2.1 = -50, so the depth is 50; height 110
// gives d = 7.9 and the depth is 0.
float DepthScript::depthAt(float height, std::int32_t plusDepth) {
    const float d = height - static_cast<float>(plusDepth) - kZeroHeight;
    return d > 0.0f ? 0.0f : 0.0f - d; // 0 - d, so that the zero point reads 0 and not -0
}

std::string DepthScript::wholeMetres(float metres) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(metres));
    return text;
}

void DepthScript::showHighscore() {
    if (_highscoreText)
        _highscoreText->text = "MAX: " + wholeMetres(Stores::preferences().getFloat(kHighscoreKey, 0.0f));
}

} // namespace game
