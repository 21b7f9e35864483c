/*
 * Gathers the game's registrations in two entry points, one for component types and one for
 * generated content. registerGameComponents calls each area's own function and then adds the types
 * that have no such function. registerGameContent registers the pictures first, then starts
 * building the sounds and ties each sound name to the shared bank.
 */
#include "game/content/GameComponents.h"

#include "engine/audio_scene/audio_assets.h"
#include "engine/core/component_registry.h"
#include "game/ads/AdsComponents.h"
#include "game/audio/AudioManager.h"
#include "game/audio/ButtonSoundScript.h"
#include "game/audio/GameSoundBank.h"
#include "game/audio/GameVolume.h"
#include "game/barrier/BarrierComponents.h"
#include "game/collect/CollectComponents.h"
#include "game/demo/DemoComponents.h"
#include "game/lang/ChangeLanguageScript.h"
#include "game/lang/GameMultiLang.h"
#include "game/lang/LangDropDown.h"
#include "game/lang/LanguageMark.h"
#include "game/lang/TextTranslator.h"
#include "game/money/MoneyScript.h"
#include "game/pause/PauseComponents.h"
#include "game/run/DebrisPictures.h"
#include "game/run/RunComponents.h"
#include "game/run_flow/RunFlowComponents.h"
#include "game/terrain/TerrainComponents.h"
#include "game/terrain/TerrainTextures.h"
#include "game/util/ResetLevel.h"
#include "game/workshop/WorkshopComponents.h"
#include "game/workshop_art/WorkshopArt.h"
#include "game/world/WorldComponents.h"

namespace game {

// A new component type must be added here or in one of the area functions called below, under the
// text name by which it is to be looked up.
void registerGameComponents(eng::ComponentRegistry& registry) {
    registerTerrainComponents(registry);
    registerWorkshopComponents(registry);
    registerRunComponents(registry);
    registerCollectComponents(registry);
    registerWorldComponents(registry);
    registerAdsComponents(registry);
    registerRunFlowComponents(registry);
    registerBarrierComponents(registry);
    registerPauseComponents(registry);
    registerDemoComponents(registry);
    registry.add<AudioManager>("AudioManager");
    registry.add<ButtonSoundScript>("ButtonSoundScript");
    registry.add<GameVolume>("GameVolume");
    registry.add<GameMultiLang>("GameMultiLang");
    registry.add<TextTranslator>("TextTranslator");
    registry.add<RichLabelTranslator>("RichLabelTranslator");
    registry.add<LangDropDown>("LangDropDown");
    registry.add<RichLabelLangDropDown>("RichLabelLangDropDown");
    registry.add<ChangeLanguageScript>("ChangeLanguageScript");
    registry.add<LanguageMark>("LanguageMark");
    registry.add<MoneyScript>("MoneyScript");
    registry.add<ResetLevel>("ResetLevel");
}

void registerGameContent() {
    registerTerrainTextures();
    registerWorkshopArt();
    registerRunArt();
    registerWorldPictures();
    // Static because the generators registered below use the bank long after this function
    // returns.
    static GameSoundBank bank; // each sound is made once and shared
    // Started before the generators are registered, so the sounds are already under way when a
    // clip is first asked for.
    bank.prepareAll();
    for (const GameSoundEntry& entry : gameSoundList()) {
        std::string name(entry.name);
        // The lambda needs no capture, since the bank is static and the name arrives as its
        // argument. It calls get, so clips must be requested on the main thread.
        eng::registerClipGenerator(name, [](const std::string& n) { return bank.get(n); });
    }
}

} // namespace game
