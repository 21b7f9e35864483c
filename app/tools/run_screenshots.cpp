// Screenshots of a run, for looking at what a player sees: the workshop with
// the starting parts mounted, the camera's move after Play, the drive in each
// biome, the fuel gauge at half and low, and the no-fuel screen, in either
// language. Each shot starts from its own fresh data folder.
//
//   run_screenshots [--size WxH] OUT_DIR [en|pt-BR]      (SDL_VIDEODRIVER=offscreen works)
// The window is 540x960 unless --size says otherwise; a shot taken at another
// size has the size in its file name.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Bootstrap.h"
#include "app/tools/run_shots.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/platform/app_options.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render_scene/render_system.h"
#include "engine/ui/slider.h"
#include "game/run/MachineMovement.h"
#include "game/run_flow/ClickPlayBTN.h"
#include "game/save/PersistedKeys.h"
#include "game/save/SaveSystem.h"
#include "game/save/Stores.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Shot {
    std::string name;
    int stage = 0;
    float secondsAfterPlay = -1.0f; // below 0: no Play
    std::function<void(eng::Scene&)> before; // just before the picture
};

using shots::find;

// A player who mounted the starting drill and propeller and finished the tutorial.
void storeMountedStart(const std::string& language, int stage) {
    auto& p = game::Stores::preferences();
    p.setString(game::kLanguageKey, language);
    p.setInt("LevelStage", stage);
    for (auto [slot, tool] : {std::pair{0, 0}, std::pair{4, 3}}) {
        p.setInt(game::slotHasKey(slot), 1);
        p.setInt(game::toolOfSlotKey(slot), tool);
        p.setInt(game::superToolKey(slot), 0);
    }
    for (const char* part : {"Drill", "Propeler"}) {
        p.setInt(game::itemAmountKey(part), 0);
        p.setInt(game::itemAmountTotalKey(part), 1);
    }
    Volmar::SaveSystem::SaveData<int>(std::string(game::kTutorialPartsKey), 4);
}

eng::Vec2 heldStick{0.0f, 0.0f};

void frames(eng::Scene& scene, eng::Window& window, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
        scene.input().beginFrame();
        window.pumpEvents(scene.input());
        scene.input().stick = heldStick;
        scene.runFrame(kFrame);
        window.present();
    }
}

bool take(const app::Content& content, eng::Window& window, const fs::path& out, const std::string& language,
          const std::string& sizeSuffix, const Shot& shot) {
    const fs::path folder = out / ("data-" + shot.name + "-" + language);
    fs::remove_all(folder);
    game::Stores::open(folder);
    storeMountedStart(language, shot.stage);
    eng::rng().seed(1234);
    heldStick = {0.0f, 0.0f};
    bool ok = false;
    {
        eng::Scene scene;
        app::prepareScene(scene, content);
        auto* render = scene.system<eng::RenderSystem>();
        render->setRenderer(&window.renderer());
        render->setScreenSize(window.drawableSize());
        if (scene.loadNow(0)) {
            frames(scene, window, 0.8f);
            if (shot.secondsAfterPlay >= 0.0f) {
                if (eng::SceneObject* play = find(scene, "Play Button"))
                    if (auto* start = play->getComponent<game::ClickPlayBTN>()) start->pressPlay();
                heldStick = {0.05f, -1.0f};
                frames(scene, window, shot.secondsAfterPlay);
            }
            if (shot.before) shot.before(scene);
            frames(scene, window, 2.0f * kFrame);
            scene.input().beginFrame();
            window.pumpEvents(scene.input());
            scene.input().stick = heldStick;
            scene.runFrame(kFrame);
            const std::string file = (out / (shot.name + "-" + language + sizeSuffix + ".png")).string();
            ok = window.renderer().writeScreenshot(file);
            window.present();
            std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.c_str());
        }
        render->setRenderer(nullptr);
        scene.quit();
    }
    game::Stores::close();
    fs::remove_all(folder);
    return ok;
}

void setFuel(eng::Scene& scene, float fraction) {
    eng::SceneObject* machine = find(scene, "Machine");
    auto* movement = machine ? machine->getComponent<game::MachineMovement>() : nullptr;
    if (movement && movement->_fuelSlider) movement->_fuelSlider->setValue(movement->maxValueFuel * fraction);
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = eng::AppOptions::parse(argc, argv, error);
    if (!options || options->extra.empty()) {
        std::fprintf(stderr, "%s%susage: run_screenshots [--size WxH] OUT_DIR [en|pt-BR]\n", error.c_str(),
                     error.empty() ? "" : "\n");
        return 2;
    }
    const fs::path out = options->extra[0];
    const std::string language = options->extra.size() > 1 ? options->extra[1] : "en";
    fs::create_directories(out);

    app::Content content;
    std::vector<eng::LoadError> errors;
    if (!app::loadContent(app::defaultDataRoot(), content, errors)) {
        for (auto& e : errors) eng::logError(e.text());
        return 1;
    }
    eng::WindowSettings settings;
    settings.width = options->width;
    settings.height = options->height;
    auto window = eng::Window::open(settings);
    if (!window) return 1;

    const char* biomes[] = {"grass", "ice", "beach", "volcanic", "alien"};
    std::vector<Shot> shots = {
        {"workshop", 0, -1.0f, {}},
        {"transition", 0, 0.6f, {}},
        {"gauge-half", 0, 5.0f, [](eng::Scene& s) { setFuel(s, 0.4f); }},
        {"gauge-low", 0, 5.0f, [](eng::Scene& s) { setFuel(s, 0.08f); }},
        {"no-fuel", 0, 5.0f,
         [&](eng::Scene& s) {
             setFuel(s, 0.0f);
             frames(s, *window, 2.6f);
         }},
    };
    for (int stage = 0; stage < 5; ++stage) shots.push_back({std::string("run-") + biomes[stage], stage, 7.0f, {}});
    int failed = 0;
    // As the other shot tools: a picture at another size than the default has it in its name.
    std::string sizeSuffix = "-";
    sizeSuffix.append(std::to_string(options->width)).append("x").append(std::to_string(options->height));
    const bool sized = std::find(argv, argv + argc, std::string("--size")) != argv + argc;
    for (const Shot& shot : shots) failed += take(content, *window, out, language, sized ? sizeSuffix : "", shot) ? 0 : 1;
    return failed == 0 ? 0 : 1;
}
