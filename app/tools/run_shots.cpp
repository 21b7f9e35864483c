/*
 * Turns a list of shots into PNG files, giving each one a scene and a save folder of its own so
 * that no picture depends on the one before. takeAll reads the arguments, loads the content and
 * opens the window once, then hands each shot to take, which saves the starting state, loads the
 * scene, runs it and writes the picture. Most frames go through one loop with a fixed step, which
 * adds the held stick and queued pointer events to the input. The pointer helpers used by a shot's
 * setup queue an event and run that loop for a single frame, so they need the window that take has
 * noted.
 */
#include "app/tools/run_shots.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Bootstrap.h"
#include "engine/core/input_state.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_template.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render_scene/camera_component.h"
#include "engine/render_scene/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "game/run_flow/ClickPlayBTN.h"
#include "game/save/PersistedKeys.h"
#include "game/save/SaveSystem.h"
#include "game/save/Stores.h"

namespace fs = std::filesystem;

namespace shots {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
eng::Vec2 heldStick{0.0f}; // the stick as a player holds it, set again every frame
eng::Window* currentWindow = nullptr; // the window takeAll opened, for runFrames
std::vector<std::function<void(eng::InputState&)>> queuedInput; // pointer events for the next frame

// Tests the object itself before its children, so a parent wins over a descendant of the same
// name. The object passed in must not be null.
eng::SceneObject* findNamed(eng::SceneObject* o, const std::string& name) {
    if (o->name() == name) return o;
    for (eng::SceneObject* c : o->children())
        if (eng::SceneObject* f = findNamed(c, name)) return f;
    return nullptr;
}

// A player past the tutorial with a drill, a magnet beside it and a propeller mounted.
void storeMounted(const std::string& language) {
    auto& p = game::Stores::preferences();
    p.setString(game::kLanguageKey, language);
    // Pairs of slot and tool: tool 0 (drill) in slot 0, tool 2 (magnet) in slot 1 and tool 3
    // (propeller) in slot 4.
    for (auto [slot, tool] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{4, 3}}) {
        p.setInt(game::slotHasKey(slot), 1);
        p.setInt(game::toolOfSlotKey(slot), tool);
        p.setInt(game::superToolKey(slot), 0);
    }
    for (const char* part : {"Drill", "Magnet", "Propeler"}) {
        // None lies in stock, but the total is 1 because it also counts the mounted part.
        p.setInt(game::itemAmountKey(part), 0);
        p.setInt(game::itemAmountTotalKey(part), 1);
    }
    Volmar::SaveSystem::SaveData<int>(std::string(game::kTutorialPartsKey), 4);
}

// Runs at least one frame for a time above zero and none for zero or less. The scene advances by
// the fixed step whatever the real time, so a slow machine gets the same number of frames.
void frames(eng::Scene& scene, eng::Window& window, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
        scene.input().beginFrame();
        window.pumpEvents(scene.input());
        // Set after the window's events, so the held stick replaces what they left there.
        scene.input().stick = heldStick;
        for (auto& inject : queuedInput) inject(scene.input());
        // Emptied after one use, otherwise a press would be repeated on every later frame.
        queuedInput.clear();
        scene.runFrame(kFrame);
        window.present();
    }
}

// Gives false when the scene does not load or the picture cannot be written; the data folder is
// removed either way.
bool take(const app::Content& content, eng::Window& window, const fs::path& out, const std::string& language,
          const std::string& sizeSuffix, const Shot& shot) {
    const fs::path folder = out / ("data-" + shot.name + "-" + language);
    // A run that was cut short may have left this folder behind, and its saves would show in the
    // picture.
    fs::remove_all(folder);
    game::Stores::open(folder);
    storeMounted(language);
    // Seeded again for each shot, so its random numbers do not depend on how many the earlier
    // shots drew.
    eng::rng().seed(4321);
    bool ok = false;
    {
        // The inner block destroys the scene before the stores are closed and their folder is
        // deleted.
        eng::Scene scene;
        app::prepareScene(scene, content);
        auto* render = scene.system<eng::RenderSystem>();
        render->setRenderer(&window.renderer());
        render->setScreenSize(window.drawableSize());
        queuedInput.clear();
        currentWindow = &window;
        if (scene.loadNow(0)) {
            heldStick = {0.0f, 0.0f};
            // The scene settles with the stick released before Play is pressed.
            frames(scene, window, 0.8f);
            if (eng::SceneObject* play = find(scene, "Play Button"); play && shot.play)
                if (auto* start = play->getComponent<game::ClickPlayBTN>()) start->pressPlay();
            heldStick = shot.play ? eng::Vec2(0.0f, -1.0f) : eng::Vec2(0.0f);
            frames(scene, window, shot.secondsAfterPlay);
            // Called between two frames, so the setup may run frames of its own through runFrames.
            if (shot.before) shot.before(scene);
            frames(scene, window, shot.secondsAfter);
            // The last frame is run by hand because the picture has to be written between runFrame
            // and present.
            scene.input().beginFrame();
            window.pumpEvents(scene.input());
            scene.runFrame(kFrame);
            const std::string file = (out / (shot.name + "-" + language + sizeSuffix + ".png")).string();
            ok = window.renderer().writeScreenshot(file);
            window.present();
            std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.c_str());
        }
        // The renderer belongs to the window, which outlives this scene and serves the next shot,
        // so the scene lets go of it first.
        render->setRenderer(nullptr);
        scene.quit();
    }
    game::Stores::close();
    fs::remove_all(folder);
    return ok;
}

} // namespace

eng::SceneObject* find(eng::Scene& scene, const std::string& name) {
    for (eng::SceneObject* root : scene.roots())
        if (eng::SceneObject* f = findNamed(root, name)) return f;
    return nullptr;
}

// An unknown template name is passed over silently, and the shot is then taken without the object.
void drop(eng::Scene& scene, const std::string& templ, eng::Vec3 at) {
    if (const eng::Template* t = eng::TemplateLibrary::instance().find(templ)) scene.spawn(*t, nullptr, at);
}

// Falls back to the origin when the scene has no machine, so callers need no null check.
eng::Vec3 machineAt(eng::Scene& scene) {
    eng::SceneObject* machine = find(scene, "Machine");
    return machine ? machine->position() : eng::Vec3(0.0f);
}

// Returns 2 for unusable arguments, and 1 when the content, the window or at least one shot
// failed.
int takeAll(int argc, char** argv, const char* tool, const std::vector<Shot>& shots) {
    eng::WindowSettings settings;
    settings.width = 540;
    settings.height = 960;
    std::string sizeSuffix;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--size" && i + 1 < argc) {
            // For example, "--size 720x1280" fills both numbers and makes the suffix "-720x1280";
            // "720" alone fills one and is refused.
            if (std::sscanf(argv[++i], "%dx%d", &settings.width, &settings.height) != 2 || settings.width <= 0 ||
                settings.height <= 0) {
                std::fprintf(stderr, "%s: --size wants WxH, got %s\n", tool, argv[i]);
                return 2;
            }
            sizeSuffix = argv[i];
            sizeSuffix.insert(sizeSuffix.begin(), '-');
            continue;
        }
        args.emplace_back(argv[i]);
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: %s [--size WxH] OUT_DIR [en|pt-BR [DATA_DIR [WxH]]]\n", tool);
        return 2;
    }
    // The size may also come last, after the data folder (as the pause tool documents it).
    if (args.size() > 3 && (std::sscanf(args[3].c_str(), "%dx%d", &settings.width, &settings.height) != 2 ||
                            settings.width <= 0 || settings.height <= 0)) {
        std::fprintf(stderr, "%s: the size is WIDTHxHEIGHT, not %s\n", tool, args[3].c_str());
        return 2;
    }
    const fs::path out = args[0];
    const std::string language = args.size() > 1 ? args[1] : "en";
    fs::create_directories(out);

    app::Content content;
    std::vector<eng::LoadError> errors;
    const std::string dataRoot = args.size() > 2 ? args[2] : app::defaultDataRoot();
    if (!app::loadContent(dataRoot, content, errors)) {
        for (auto& e : errors) eng::logError(e.text());
        return 1;
    }
    auto window = eng::Window::open(settings);
    if (!window) return 1;

    int failed = 0;
    // A failed shot is counted and the remaining ones are still taken.
    for (const Shot& shot : shots) failed += take(content, *window, out, language, sizeSuffix, shot) ? 0 : 1;
    return failed == 0 ? 0 : 1;
}

void runFrames(eng::Scene& scene, float seconds) {
    if (currentWindow) frames(scene, *currentWindow, seconds);
}

// Gives (-1, -1) when there is no object, no window yet or no main camera. Objects under a canvas
// use their screen rectangle, others are projected through the camera.
eng::Vec2 screenPointOf(eng::Scene& scene, const eng::SceneObject* o) {
    if (!o || !currentWindow) return eng::Vec2(-1.0f);
    if (eng::Canvas::of(*o)) return eng::uiScreenRect(*o).center();
    eng::CameraComponent* camera = eng::CameraComponent::findMain(scene);
    return camera ? eng::Vec2(camera->worldToScreen(o->position(), currentWindow->drawableSize())) : eng::Vec2(-1.0f);
}

void pointerDown(eng::Scene& scene, eng::Vec2 pixel) {
    queuedInput.push_back([pixel](eng::InputState& in) { in.pointerDown(pixel); });
    // Half a step gives exactly one frame: the loop enters at 0 and stops at 1/60, which is past
    // 1/120.
    runFrames(scene, kFrame * 0.5f);
}

void pointerMove(eng::Scene& scene, eng::Vec2 pixel) {
    queuedInput.push_back([pixel](eng::InputState& in) { in.pointerMove(pixel); });
    runFrames(scene, kFrame * 0.5f);
}

void pointerUp(eng::Scene& scene, eng::Vec2 pixel) {
    queuedInput.push_back([pixel](eng::InputState& in) { in.pointerUp(pixel); });
    runFrames(scene, kFrame * 0.5f);
}

void tap(eng::Scene& scene, const eng::SceneObject* o) {
    // Worked out once, so the release lands on the pressed pixel even if the object moves in
    // between.
    const eng::Vec2 at = screenPointOf(scene, o);
    pointerDown(scene, at);
    pointerUp(scene, at);
}

} // namespace shots
