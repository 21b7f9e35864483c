#pragma once
// Plays a real scene of the game headless, the way a player would: it loads the
// scene from data/ with a fresh data folder of its own (or a given one), presses, drags and
// releases the pointer on named objects or screen points, presses and holds
// keys, presses controller buttons, takes the window's focus away and gives it
// back, holds the stick, steps frames in game time and reads what the player
// would see (labels, shown objects) and what the game stored (both stores).
//
// Input goes in only through eng::InputState's public calls, queued for the next
// frame: every press, move and release of one call reaches the game in that order
// within one frame. Objects are named by path ("/HUD/Shop/Drill Card") or by a
// plain name, found anywhere in the scene (the first match, depth first).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Bootstrap.h"
#include "engine/core/input_state.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace eng {
class Assets;
class PreferencesStore;
class ReplayRecorder;
class SaveFile;
class TemplateLibrary;
} // namespace eng

namespace drive {

struct DriverOptions {
    std::string scene = "workshop"; // a scene's name: its file name without the extension
    eng::Vec2 screen{540.0f, 960.0f}; // pixels
    float frameTime = 1.0f / 60.0f; // game seconds per frame
    int settleFrames = 40; // frames run after each load (the fade-in is over by then)
    // Runs on the fresh stores before the first load: a test's way to start from a saved state.
    std::function<void()> beforeLoad;
    // Reads the game's data from this folder instead of data/ (a copy a test changes),
    // into libraries of its own that the driver's end puts back as they were.
    std::string dataRoot;
    // Reads the data again when a file under the data root changes, as --watch-data does.
    bool watchData = false;
    // Where the stores live. Empty: a fresh temporary folder, removed with the driver;
    // a given folder is kept, and whatever it holds is the player's saved state.
    std::filesystem::path dataFolder;
    // When set, every frame's step and input go into it just before the frame runs.
    eng::ReplayRecorder* recorder = nullptr;
};

// The game's content as every driver loads it (kinds, assets and templates are registered once per process).
const app::Content& sharedContent();

// Where the driver's complaints go (nothing to find, no scene of that name, the
// game data did not load): the error log unless a handler is set, e.g. a test's
// failure report.
void setProblemHandler(std::function<void(const std::string&)> handler);

class SceneDriver {
public:
    explicit SceneDriver(DriverOptions options = {});
    ~SceneDriver();
    SceneDriver(const SceneDriver&) = delete;
    SceneDriver& operator=(const SceneDriver&) = delete;

    // False (with the reason logged) when the scene did not load.
    bool loaded() const { return loaded_; }
    eng::Scene& scene() { return *scene_; }
    const std::filesystem::path& dataFolder() const { return folder_; }
    eng::Vec2 screenSize() const { return options_.screen; }
    float frameTime() const { return options_.frameTime; }
    // Game seconds per frame from now on (the fixed physics step is not changed by it).
    void setFrameTime(float seconds) { options_.frameTime = seconds; }

    // --- time ---
    void frame(); // one frame, with whatever input is queued
    void frames(int count);
    void seconds(float gameSeconds); // as many frames as cover that much game time
    // Runs frames until the test holds or the frame budget is spent; true if it held.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 600);

    // --- finding things ---
    eng::SceneObject* find(const std::string& pathOrName) const;
    template <class T>
    T* component(const std::string& pathOrName) const {
        eng::SceneObject* o = find(pathOrName);
        return o ? o->getComponent<T>() : nullptr;
    }
    // Where the player sees it: a UI element's rectangle centre, or a world
    // object's position through the main camera. (-1, -1) when it is not found.
    eng::Vec2 screenPointOf(const std::string& pathOrName) const;
    eng::Vec2 screenPointOfWorld(eng::Vec3 world) const;

    // --- pointer; each call is one frame ---
    void press(eng::Vec2 pixel);
    void moveTo(eng::Vec2 pixel);
    void release(eng::Vec2 pixel);
    void press(const std::string& target) { press(screenPointOf(target)); }
    void moveTo(const std::string& target) { moveTo(screenPointOf(target)); }
    void release(const std::string& target) { release(screenPointOf(target)); }
    void tap(eng::Vec2 pixel); // press, then release on the next frame
    void tap(const std::string& target) { tap(screenPointOf(target)); }
    // Press at from and move to `to` in `steps` frames, still pressed (a drag in progress).
    void pressAndMove(eng::Vec2 from, eng::Vec2 to, int steps = 8);
    void pressAndMove(const std::string& from, const std::string& to, int steps = 8) {
        pressAndMove(screenPointOf(from), screenPointOf(to), steps);
    }
    // Press at from, move there in `steps` frames, release at to.
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 8);
    void drag(const std::string& from, const std::string& to, int steps = 8) {
        drag(screenPointOf(from), screenPointOf(to), steps);
    }
    // Raw access for cases the calls above do not cover (several events in one frame).
    void queueInput(std::function<void(eng::InputState&)> inject);

    // --- keys, controller buttons and the window's focus ---
    // Down in one frame and up in the next (two frames).
    void pressKey(eng::Key key);
    // With a modifier held around it (Shift+Tab); three frames.
    void pressKey(eng::Key modifier, eng::Key key);
    void pressPadButton(eng::PadButton button);
    // One frame in which the window loses (or gets back) the focus.
    void focusLost();
    void focusGained();

    // --- held input: stays until changed ---
    void holdKey(eng::Key key, bool down = true);
    void holdPad(eng::PadButton button, bool down = true); // a controller button
    void holdStick(eng::Vec2 axes); // the controller's left stick, -1..1, y up
    // Presses a key for one frame and lets it go on the next.
    void tapKey(eng::Key key);

    // --- what the player sees ---
    std::string text(const std::string& pathOrName) const; // a Label's text; "<missing>" if none
    bool shown(const std::string& pathOrName) const; // shown with every ancestor, and not destroyed
    bool exists(const std::string& pathOrName) const { return find(pathOrName) != nullptr; }
    // A named flag of the object's animation controller; false when it has none.
    bool flag(const std::string& pathOrName, const std::string& flagName) const;

    // --- what the game stored ---
    eng::PreferencesStore& preferences() const;
    eng::SaveFile& saveFile() const;
    int storedInt(const std::string& key, int fallback = 0) const;
    bool savedBool(const std::string& key, bool fallback = false) const;
    int savedInt(const std::string& key, int fallback = 0) const;

    // --- restarts ---
    // The game quits and starts again on the same data folder: the stores are
    // closed and reopened and scene 0 is loaded into a new scene.
    void relaunch();
    // Frames until a scene reload the game asked for has happened (true), or the budget is spent.
    bool waitForReload(int maxFrames = 300);
    // How many times a scene has been built by this driver (the first load counts).
    int loads() const { return loads_; }

private:
    void start();
    void useOwnData();

    DriverOptions options_;
    // With a data root of its own: the libraries that were in use before, put back at the end.
    std::unique_ptr<eng::Assets> savedAssets_;
    std::unique_ptr<eng::TemplateLibrary> savedTemplates_;
    std::string savedResourceRoot_;
    std::optional<app::Content> ownContent_;
    std::filesystem::path folder_;
    std::unique_ptr<eng::Scene> scene_;
    std::vector<std::function<void(eng::InputState&)>> queued_;
    bool ownsFolder_ = false;
    bool loaded_ = false;
    int loads_ = 0;
};

} // namespace drive
