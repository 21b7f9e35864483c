/*
 * Two button handlers store a language name in the preferences and pass on to
 * ApplyLanguageChanges, which first gets the game running again and then reloads the scene. The
 * name is stored before the reload is asked for, because the language table is built from the
 * preferences while the scene loads. Resuming goes through the TimeScale1 handler of barrierScript
 * if there is one; otherwise the time scale is set directly.
 */
#include "game/lang/ChangeLanguageScript.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"

namespace game {

namespace {
constexpr const char* kResumeHandler = "TimeScale1";

bool offersResume(::eng::Component* c) { return c && c->findHandler(kResumeHandler).call != nullptr; }
} // namespace

void ChangeLanguageScript::describe(::eng::FieldVisitor& v) {
    v("reset", reset);
    ::eng::ComponentRefSlot resume{
        [](::eng::SceneObject* o) -> ::eng::Component* {
            // The first component on the object that offers the handler is taken; an object
            // without one gives null.
            if (o)
                for (const auto& c : o->components())
                    if (offersResume(c.get())) return c.get();
            return nullptr;
        },
        [](::eng::Component* c) { return offersResume(c); },
        [this](::eng::Component* c) { barrierScript.reset(c); },
        "component with a TimeScale1 handler",
    };
    v.visitComponentRef("barrierScript", resume);
    v("eng", eng);
    v("br", br);
    v.handler("changeLanguageEng", this, &ChangeLanguageScript::changeLanguageEng);
    v.handler("changeLanguageBR", this, &ChangeLanguageScript::changeLanguageBR);
    v.handler("ApplyLanguageChanges", this, &ChangeLanguageScript::ApplyLanguageChanges);
}

void ChangeLanguageScript::changeLanguageEng() { store(eng); }

void ChangeLanguageScript::changeLanguageBR() { store(br); }

void ChangeLanguageScript::store(const std::string& language) {
    Stores::preferences().setString(kLanguageKey, language);
    ::eng::logDebug("language changed to " + language);
    ApplyLanguageChanges();
}

// Also a handler of its own: called directly, it reloads with whatever language is already stored.
void ChangeLanguageScript::ApplyLanguageChanges() {
    ::eng::HandlerSlot resume = barrierScript ? barrierScript->findHandler(kResumeHandler) : ::eng::HandlerSlot{};
    if (resume.call)
        resume.call({});
    else
        scene().time().scale = 1.0f;
    if (reset) {
        reset->resetarLevel();
    } else {
        ::eng::logWarning("ChangeLanguageScript has no ResetLevel; the scene reloads without the fade");
        scene().requestLoad(0);
    }
}

} // namespace game
