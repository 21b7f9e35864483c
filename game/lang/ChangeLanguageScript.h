#pragma once
// The English and Brazilian Portuguese buttons: each stores its language file
// name and restarts the scene behind the fade, after making sure the game is not
// left paused (a reload keeps the time scale). The language table is read again
// while the scene loads.
#include <string>

#include "engine/core/scene_object.h"
#include "game/util/ResetLevel.h"

namespace game {

class ChangeLanguageScript : public ::eng::Component {
public:
    ::eng::Ref<ResetLevel> reset;
    // The barrier screen, which owns the pause switch: any component offering a
    // "TimeScale1" handler. Without one the buttons resume the game themselves.
    ::eng::Ref<::eng::Component> barrierScript;
    // Named after the language, so in this class the namespace is written ::eng.
    std::string eng;
    std::string br;

    void describe(::eng::FieldVisitor& v) override;

    void changeLanguageEng();
    void changeLanguageBR();
    void ApplyLanguageChanges();

private:
    void store(const std::string& language);
};

} // namespace game
