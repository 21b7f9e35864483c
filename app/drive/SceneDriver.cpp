/*
 * Runs the real game scene without a player: it opens the save stores on a folder, loads the
 * content, builds the scene and then steps it frame by frame with injected input. Input actions
 * are queued as small functions and take effect only when frame() hands them to the scene's input,
 * so the press and tap helpers each run the frames they need. Finding and reading work on the
 * scene as the last frame left it. The scene, the stores and the content libraries depend on each
 * other, which is why start, relaunch and the destructor keep a strict order.
 */
#include "app/drive/SceneDriver.h"

#include <cmath>
#include <cstdlib>

#include "app/Bootstrap.h"
#include "app/DataReloadSystem.h"
#include "engine/anim/animator.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_template.h"
#include "engine/platform/replay_recorder.h"
#include "engine/render_scene/camera_component.h"
#include "engine/render_scene/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_layout.h"
#include "game/save/Stores.h"

namespace drive {

namespace {

// The handler lives in a function-local static, so it exists whenever it is first asked for, and
// the returned reference lets setProblemHandler replace it.
std::function<void(const std::string&)>& problemHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

// Without a handler set, problems go to the error log.
void problem(const std::string& text) {
    if (problemHandler())
        problemHandler()(text);
    else
        eng::logError(text);
}

} // namespace

// Kinds, assets and templates are registered once per process; every driver
// shares them and only picks its own start scene.
const app::Content& sharedContent() {
    // The static runs the loading once, on the first call. Load errors are reported only then, so
    // a handler has to be set earlier to receive them; the content is returned even after a failed
    // load.
    static const app::Content content = [] {
        app::Content c;
        std::vector<eng::LoadError> errors;
        if (!app::loadContent(app::defaultDataRoot(), c, errors))
            for (const eng::LoadError& e : errors) problem(e.text());
        return c;
    }();
    return content;
}

namespace {

std::filesystem::path makeFreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drillwright-scene-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X characters in pattern, so
    // pattern is the path afterwards.
    if (!mkdtemp(pattern.data())) {
        problem("no temporary folder could be made");
        return {};
    }
    return pattern;
}

// Depth first, parent before children, so the first match in tree order wins when names repeat. An
// object being destroyed is passed over, but its children are still searched.
eng::SceneObject* findByName(eng::SceneObject& object, const std::string& name) {
    if (object.name() == name && !object.isBeingDestroyed()) return &object;
    for (eng::SceneObject* child : object.children())
        if (eng::SceneObject* found = findByName(*child, name)) return found;
    return nullptr;
}

bool underCanvas(const eng::SceneObject& object) { return eng::Canvas::of(object) != nullptr; }

} // namespace

void setProblemHandler(std::function<void(const std::string&)> handler) { problemHandler() = std::move(handler); }

// folder_ and ownsFolder_ read options_ and not the moved-from parameter, so options_ has to be
// declared before them. The stores are already open when beforeLoad runs, and the scene is built
// last, from whatever the hook and the driver's own data have put in place.
SceneDriver::SceneDriver(DriverOptions options)
    : options_(std::move(options)), folder_(options_.dataFolder.empty() ? makeFreshFolder() : options_.dataFolder),
      ownsFolder_(options_.dataFolder.empty()) {
    game::Stores::open(folder_);
    if (options_.beforeLoad) options_.beforeLoad();
    if (!options_.dataRoot.empty()) useOwnData();
    start();
}

void SceneDriver::useOwnData() {
    // Start-up's reading, into libraries of this driver's own; the shared ones wait aside.
    savedResourceRoot_ = eng::Resources::root();
    // Taking the shared libraries out before loading keeps this driver's assets and templates from
    // mixing with them; the destructor puts them back.
    savedAssets_ = eng::Assets::replaceInstance(nullptr);
    savedTemplates_ = eng::TemplateLibrary::replaceInstance(nullptr);
    ownContent_.emplace();
    std::vector<eng::LoadError> errors;
    if (!app::loadContent(options_.dataRoot, *ownContent_, errors, savedAssets_.get()))
        for (const eng::LoadError& e : errors) problem(e.text());
}

SceneDriver::~SceneDriver() {
    // The scene goes first, while the libraries and stores it was built on are still there. The
    // stores are closed before the folder is removed, and a folder given by the caller is kept.
    // The error code keeps a failed removal from throwing out of the destructor.
    scene_.reset();
    if (ownContent_) {
        eng::Assets::replaceInstance(std::move(savedAssets_));
        eng::TemplateLibrary::replaceInstance(std::move(savedTemplates_));
        eng::Resources::setRoot(savedResourceRoot_);
    }
    game::Stores::close();
    std::error_code ec;
    if (ownsFolder_ && !folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

void SceneDriver::start() {
    scene_ = std::make_unique<eng::Scene>();
    // A copy, so choosing the start scene does not change the content that other drivers share.
    app::Content content = ownContent_ ? *ownContent_ : sharedContent();
    if (!app::startWith(content, options_.scene)) {
        problem("there is no scene named " + options_.scene);
        loaded_ = false; // the scene stays empty, so every call still has a scene to work on
        return;
    }
    app::prepareScene(*scene_, content);
    // The game's builder and data reload (F5), counting the loads.
    app::enableDataReload(*scene_, content, options_.scene, options_.watchData);
    // Read after enableDataReload, so the wrapper goes around the builder in force at that point.
    // Each build raises loads_, the first one included, and waitForReload relies on that count.
    eng::Scene::SceneBuilder build = scene_->sceneBuilder();
    scene_->setSceneBuilder([build, this](eng::Scene& s, int index) {
        ++loads_;
        return build(s, index);
    });
    // The size is set before loading, so the scene is built for the same screen that
    // screenPointOfWorld later uses.
    scene_->system<eng::RenderSystem>()->setScreenSize(options_.screen);
    loaded_ = scene_->loadNow(0);
    if (loaded_) frames(options_.settleFrames);
}

// Acts like closing and reopening the game: the same folder is opened again, so saved data carries
// over, while input still waiting is dropped. The content is not read again, beforeLoad does not
// run again and loads_ keeps counting.
void SceneDriver::relaunch() {
    scene_.reset();
    game::Stores::close();
    game::Stores::open(folder_);
    queued_.clear();
    start();
}

// ---- time ----

void SceneDriver::frame() {
    eng::InputState& input = scene_->input();
    // beginFrame comes before the queued input, so that input belongs to the frame about to run.
    input.beginFrame();
    // An injected function must not queue more input, since that would change the list while it is
    // being walked.
    for (auto& inject : queued_) inject(input);
    queued_.clear();
    // The recorder takes the input after injection and before the scene runs, so it records what
    // this frame is given.
    if (options_.recorder)
        options_.recorder->captureFrame(options_.frameTime, input, scene_->system<eng::RenderSystem>()->screenSize());
    scene_->runFrame(options_.frameTime);
    if (options_.recorder) options_.recorder->frameDone();
}

void SceneDriver::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void SceneDriver::seconds(float gameSeconds) {
    // Rounds up to whole frames: 0.52 s at 0.05 s a frame gives 11. The small subtraction stops a
    // quotient just above 10 through float error from costing an extra frame.
    frames(static_cast<int>(std::ceil(gameSeconds / options_.frameTime - 1e-4f)));
}

// The condition is checked before each frame and once more after the last, so one that already
// holds costs no frame, and a change made by the final frame still counts.
bool SceneDriver::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        frame();
    }
    return done();
}

bool SceneDriver::waitForReload(int maxFrames) {
    // Only loads after this call count; a reload that finished earlier does not end the wait. The
    // settle frames come on top of maxFrames.
    int before = loads_;
    if (!runUntil([&] { return loads_ > before; }, maxFrames)) return false;
    frames(options_.settleFrames);
    return true;
}

// ---- finding ----

eng::SceneObject* SceneDriver::find(const std::string& pathOrName) const {
    if (!scene_) return nullptr;
    // A leading slash means a path from the scene's roots; other text is searched for as a name,
    // root by root. Either way an object being destroyed counts as not found.
    if (!pathOrName.empty() && pathOrName[0] == '/') {
        eng::SceneObject* o = scene_->findByPath(pathOrName);
        return o && !o->isBeingDestroyed() ? o : nullptr;
    }
    for (eng::SceneObject* root : scene_->roots())
        if (eng::SceneObject* found = findByName(*root, pathOrName)) return found;
    return nullptr;
}

eng::Vec2 SceneDriver::screenPointOfWorld(eng::Vec3 world) const {
    eng::CameraComponent* camera = eng::CameraComponent::findMain(*scene_);
    // Without a main camera the answer is (-1, -1), which lies off the screen.
    if (!camera) return eng::Vec2(-1.0f);
    return eng::Vec2(camera->worldToScreen(world, options_.screen));
}

eng::Vec2 SceneDriver::screenPointOf(const std::string& pathOrName) const {
    eng::SceneObject* o = find(pathOrName);
    if (!o) {
        problem("nothing named " + pathOrName + " in the scene");
        return eng::Vec2(-1.0f);
    }
    // Objects under a canvas are laid out in screen space, so the centre of their rectangle is
    // used; others are projected from their world position through the camera.
    if (underCanvas(*o)) return eng::uiScreenRect(*o).center();
    return screenPointOfWorld(o->position());
}

// ---- pointer ----

void SceneDriver::queueInput(std::function<void(eng::InputState&)> inject) { queued_.push_back(std::move(inject)); }

// Each pointer step takes one frame of its own, so a tap is down in one frame and up in the next.
void SceneDriver::press(eng::Vec2 pixel) {
    queueInput([pixel](eng::InputState& in) { in.pointerDown(pixel); });
    frame();
}

void SceneDriver::moveTo(eng::Vec2 pixel) {
    queueInput([pixel](eng::InputState& in) { in.pointerMove(pixel); });
    frame();
}

void SceneDriver::release(eng::Vec2 pixel) {
    queueInput([pixel](eng::InputState& in) { in.pointerUp(pixel); });
    frame();
}

void SceneDriver::tap(eng::Vec2 pixel) {
    press(pixel);
    release(pixel);
}

// Leaves the pointer down at the end. From x 0 to 100 in 4 steps the moves go to 25, 50, 75 and
// 100, so the last one lands on the target; drag adds the release and takes steps + 2 frames.
void SceneDriver::pressAndMove(eng::Vec2 from, eng::Vec2 to, int steps) {
    press(from);
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
}

void SceneDriver::drag(eng::Vec2 from, eng::Vec2 to, int steps) {
    pressAndMove(from, to, steps);
    release(to);
}

// ---- keys, buttons, focus ----

void SceneDriver::pressKey(eng::Key key) {
    queueInput([key](eng::InputState& in) { in.setKey(key, true); });
    frame();
    queueInput([key](eng::InputState& in) { in.setKey(key, false); });
    frame();
}

void SceneDriver::pressPadButton(eng::PadButton button) {
    queueInput([button](eng::InputState& in) { in.setPadButton(button, true); });
    frame();
    queueInput([button](eng::InputState& in) { in.setPadButton(button, false); });
    frame();
}

void SceneDriver::focusLost() {
    queueInput([](eng::InputState& in) { in.setWindowFocus(false); });
    frame();
}

void SceneDriver::focusGained() {
    queueInput([](eng::InputState& in) { in.setWindowFocus(true); });
    frame();
}

// ---- held input ----

void SceneDriver::holdKey(eng::Key key, bool down) {
    queueInput([key, down](eng::InputState& in) { in.setKey(key, down); });
}

void SceneDriver::holdPad(eng::PadButton button, bool down) {
    queueInput([button, down](eng::InputState& in) { in.setPadButton(button, down); });
}

// The modifier is queued first and goes down in the same frame as the key, ahead of it. It is let
// go one frame after the key, so the key's release still happens with the modifier held.
void SceneDriver::pressKey(eng::Key modifier, eng::Key key) {
    holdKey(modifier, true);
    pressKey(key);
    holdKey(modifier, false);
    frame();
}

// Written straight into the input and not queued, so it needs no frame to be set.
void SceneDriver::holdStick(eng::Vec2 axes) { scene_->input().stick = axes; }

void SceneDriver::tapKey(eng::Key key) {
    holdKey(key, true);
    frame();
    holdKey(key, false);
    frame();
}

// ---- reading ----

std::string SceneDriver::text(const std::string& pathOrName) const {
    auto* label = component<eng::Label>(pathOrName);
    // The marker keeps a missing label apart from one whose text is empty.
    return label ? label->text : "<missing>";
}

// False covers both a hidden object and one that is not there.
bool SceneDriver::shown(const std::string& pathOrName) const {
    eng::SceneObject* o = find(pathOrName);
    return o && o->shownInHierarchy();
}

bool SceneDriver::flag(const std::string& pathOrName, const std::string& flagName) const {
    auto* animator = component<eng::Animator>(pathOrName);
    return animator && animator->getBool(flagName);
}

eng::PreferencesStore& SceneDriver::preferences() const { return game::Stores::preferences(); }
eng::SaveFile& SceneDriver::saveFile() const { return game::Stores::saveFile(); }

// Reads the preferences store, while savedBool and savedInt read the save file; the fallback is
// handed on to the store in each case.
int SceneDriver::storedInt(const std::string& key, int fallback) const {
    return game::Stores::preferences().getInt(key, fallback);
}

bool SceneDriver::savedBool(const std::string& key, bool fallback) const {
    return game::Stores::saveFile().load<bool>(key, fallback);
}

int SceneDriver::savedInt(const std::string& key, int fallback) const {
    return game::Stores::saveFile().load<std::int32_t>(key, fallback);
}

} // namespace drive
