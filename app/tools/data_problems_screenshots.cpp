// Screenshots of the list of data problems over the workshop: the game is started
// from a copy of its data, files of the copy are broken, and F5's reload lists them.
//
//   data_problems_screenshots OUT_DIR [WIDTHxHEIGHT [en|pt-BR]]   (SDL_VIDEODRIVER=offscreen works)
//
// Writes OUT_DIR/data-problems-few-SIZE-LANG.png (three problems) and
// OUT_DIR/data-problems-many-SIZE-LANG.png (more than the list shows).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/Bootstrap.h"
#include "app/DataReloadSystem.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render_scene/render_system.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"

namespace fs = std::filesystem;

namespace {

// Simulated seconds per frame. The scene advances by this fixed step however long a frame really
// takes, so a shot shows the same moment on a slow machine.
constexpr float kFrame = 1.0f / 60.0f;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Swaps only the first occurrence of from, which must match the file's spelling and spacing
// exactly; without a match the text is written back as it was. The whole file is read before it is
// opened again for truncation.
void replaceIn(const fs::path& p, const std::string& from, const std::string& to) {
    std::string text = readText(p);
    if (auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

void frames(eng::Scene& scene, eng::Window& window, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
        scene.input().beginFrame();
        window.pumpEvents(scene.input());
        scene.runFrame(kFrame);
        window.present();
    }
}

// Breaks the copy: three problems, or (many) seven, more than the list has rows for.
void breakData(const fs::path& root, bool many) {
    // A value of the wrong type in JSON that still parses, unlike the extra bracket below, which
    // spoils the syntax of the whole scene file.
    replaceIn(root / "templates/Drill1.json", "\"radius\": 0.28", "\"radius\": \"wide\"");
    replaceIn(root / "scenes/merge-demo.json", "\"objects\"", "\"objects\" [");
    std::ofstream(root / "resources/Languages/en.txt", std::ios::app) << "esgotado=GONE\n";
    if (!many) return;
    for (const char* t : {"Drill2", "Drill3", "Grinder1", "Magnet1"})
        replaceIn(root / "templates" / (std::string(t) + ".json"), "\"sortOrder\": 5", "\"sortOrder\": \"front\"");
}

// Takes one shot in a work folder of its own, named after the process id. Each call deletes the
// folder and copies the data again, so the damage done for one shot never reaches the next or the
// source data.
bool shoot(const fs::path& out, const std::string& size, const std::string& language, bool many, int width,
           int height) {
    const fs::path work = fs::temp_directory_path() / ("drill-problem-shots-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(app::defaultDataRoot(), work / "data", fs::copy_options::recursive);
    // The stores are opened inside the work folder before the language is set, which keeps the
    // player's own preferences untouched.
    game::Stores::open(work / "saves");
    game::Stores::preferences().setString(game::kLanguageKey, language);

    app::Content content;
    std::vector<eng::LoadError> errors;
    bool ok = app::loadContent((work / "data").string(), content, errors);
    for (auto& e : errors) eng::logError(e.text());
    eng::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    auto window = ok ? eng::Window::open(settings) : nullptr;
    if (window) {
        eng::Scene scene;
        app::prepareScene(scene, content);
        auto* reload = app::enableDataReload(scene, content, "", false);
        auto* render = scene.system<eng::RenderSystem>();
        render->setRenderer(&window->renderer());
        render->setScreenSize(window->drawableSize());
        // The first load runs on the intact copy; the files are broken only once the scene is up,
        // so the problems come from the reload.
        ok = scene.loadNow(0);
        if (ok) {
            frames(scene, *window, 1.0f);
            breakData(work / "data", many);
            reload->reloadData(scene);
            frames(scene, *window, 0.3f);
            const std::string file =
                (out / ("data-problems-" + std::string(many ? "many" : "few") + "-" + size + "-" + language + ".png"))
                    .string();
            ok = window->renderer().writeScreenshot(file);
            std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.c_str());
        }
        // The renderer belongs to the window, so it is detached before the scene ends, also when
        // the load failed.
        render->setRenderer(nullptr);
        scene.quit();
    }
    game::Stores::close();
    fs::remove_all(work);
    // ok stays true when the content loaded but no window opened, hence the second test.
    return ok && window;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: data_problems_screenshots OUT_DIR [WIDTHxHEIGHT [en|pt-BR]]\n");
        return 2;
    }
    const fs::path out = argv[1];
    const std::string size = argc > 2 ? argv[2] : "540x960";
    const std::string language = argc > 3 ? argv[3] : "en";
    int width = 0, height = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width < 64 || height < 64) {
        std::fprintf(stderr, "the size is WIDTHxHEIGHT, e.g. 1280x720\n");
        return 2;
    }
    fs::create_directories(out);
    bool ok = shoot(out, size, language, false, width, height);
    // shoot stands left of && so that the second shot is taken even if the first failed; either
    // failure makes the exit code 1.
    ok = shoot(out, size, language, true, width, height) && ok;
    return ok ? 0 : 1;
}
