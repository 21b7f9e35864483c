/*
 * Builds a complete workshop scene from generated JSON and drives it with simulated pointer input,
 * one frame at a time. Content is registered once per run, while the scene data is generated anew
 * from the options at each load, so only the stores carry state across a reload. A world picker
 * maps fixed screen spots to object paths, which is how a press or drop reaches a slot, icon or
 * wall. The fixture opens the stores before any scene exists and closes them after the last one is
 * gone. The free functions read or seed those stores, and slotContent compares them with the live
 * slots.
 */
#include "WorkshopTestScene.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "engine/anim/anim_assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio_scene/audio_assets.h"
#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_template.h"
#include "engine/physics_scene/colliders_2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render_scene/render_assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_event_system.h"
#include "game/audio/AudioManager.h"
#include "game/lang/GameMultiLang.h"
#include "game/money/MoneyScript.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"
#include "game/util/ResetLevel.h"
#include "game/workshop/BuyItemScript.h"
#include "game/workshop/DragDrop.h"
#include "game/workshop/SlotTool.h"
#include "game/workshop/SlotToolController.h"
#include "game/workshop/TutorialScript.h"
#include "game/workshop/WorkshopComponents.h"

using nlohmann::json;

namespace workshop_test {

namespace {

// Every one of these is bound to the same clip, so a test tells sounds apart by name and not by
// what is heard.
const char* const kSounds[] = {"Buy", "InstallPart", "ButtonSound"};

std::string partName(int part) { return kParts[static_cast<size_t>(part)]; }

// Components, templates and assets the scene data names; made once per run.
void prepareContent() {
    // The initialiser of a static local runs a single time, so later scenes skip the registration.
    // The registries and assets are shared by all tests in the process.
    static const bool prepared = [] {
        eng::ComponentRegistry& registry = eng::ComponentRegistry::instance();
        eng::registerUiComponents(registry);
        eng::registerRenderComponents(registry);
        eng::registerAnimComponents(registry);
        eng::registerPhysicsComponents(registry);
        game::registerWorkshopComponents(registry);
        registry.add<game::MoneyScript>("MoneyScript");
        registry.add<game::AudioManager>("AudioManager");
        registry.add<game::ResetLevel>("ResetLevel");
        registry.add<FuelProbe>("FuelProbe");

        eng::TemplateLibrary& templates = eng::TemplateLibrary::instance();
        for (int part = 0; part < 4; ++part)
            for (int level = 0; level < 5; ++level)
                for (const char* prefix : {"", "Super"}) {
                    // Gives names such as "Drill0" and "SuperDrill3", 4 kinds x 5 levels x 2 forms
                    // = 40 templates. slotContent relies on the level being the trailing digits.
                    std::string name = prefix + partName(part) + std::to_string(level);
                    json components = json::array();
                    if (part == kPropeller) components.push_back({{"type", "FuelProbe"}});
                    templates.add(name, {{"name", name}, {"components", components}}, name + ".json");
                }
        for (int index = 0; index < 8; ++index) {
            std::string name = "Preview" + std::to_string(index);
            // The mesh sits on a child, so the owner must look below the copy's root.
            templates.add(name,
                          {{"name", name},
                           {"children",
                            json::array({{{"name", "Mesh"},
                                          {"components",
                                           json::array({{{"type", "MeshHolder"}}, {{"type", "MeshRenderer"}}})}}})}},
                          name + ".json");
        }
        templates.add(
            "DragImage",
            {{"name", "DragImage"},
             {"components",
              json::array(
                  {{{"type", "RectLayout"}, {"size", {120, 120}}}, {{"type", "Image"}}, {{"type", "CanvasGroup"}}})}},
            "DragImage.json");

        eng::Assets& assets = eng::Assets::instance();
        for (int part = 0; part < 4; ++part)
            for (int level = 0; level < 5; ++level) {
                assets.put("sprite", partName(part) + "Icon" + std::to_string(level), std::make_shared<eng::Sprite>());
                assets.put("sprite", partName(part) + "Drag" + std::to_string(level), std::make_shared<eng::Sprite>());
            }
        auto ghost = std::make_shared<eng::Material>();
        ghost->color = eng::Color(0.2f, 1.0f, 0.2f, 0.5f);
        assets.put("material", "Ghost", ghost);
        // Twenty seconds of mono sound, so that a sound started by an action is still playing when
        // a test asks.
        std::vector<float> samples(static_cast<size_t>(eng::kMixSampleRate) * 20, 0.1f); // long enough to stay on
        assets.put("clip", "Tone", eng::AudioClip::fromSamples("Tone", 1, std::move(samples)));
        return true;
    }();
    (void)prepared;
}

// The type is written last and so wins over a "type" entry already among the fields.
json component(const std::string& type, json fields = json::object()) {
    fields["type"] = type;
    return fields;
}

json object(const std::string& name, json components, json children = json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

json labelObject(const std::string& name) { return object(name, json::array({component("Label")})); }

// Raycasts are off so that these pictures do not catch the pointer, which should reach the world
// picker instead.
json imageObject(const std::string& name, json extra = json::array()) {
    json components = json::array({component("Image", {{"raycastTarget", false}})});
    for (auto& c : extra) components.push_back(c);
    return object(name, components);
}

json intList(int count, int (*value)(int)) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back(value(i));
    return list;
}

// names("Drill", 3) gives Drill0, Drill1 and Drill2; a count of 0 gives an empty list.
json names(const std::string& prefix, int count) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back(prefix + std::to_string(i));
    return list;
}

// Which object a screen spot belongs to.
struct Spot {
    eng::Vec2 at;
    std::string path;
};

// The paths must match the names used in sceneData. The empty spot is left out on purpose, so the
// picker finds nothing there.
std::vector<Spot> spots() {
    std::vector<Spot> all;
    for (int n = 0; n < kSlotCount; ++n) all.push_back({WorkshopScene::slotSpot(n), "/Slots/Slot" + std::to_string(n)});
    for (int part = 0; part < 4; ++part)
        all.push_back({WorkshopScene::iconSpot(part), "/Canvas/Card" + partName(part) + "/DragIcon"});
    all.push_back({WorkshopScene::wallSpot(), "/Wall"});
    return all;
}

} // namespace

WorkshopScene::WorkshopScene(Options options) : options_(options) {
    prepareContent();
    // The texts are in place before the scene loads, so components can look them up from their
    // first frame.
    game::GameMultiLang::Fields = std::make_unique<std::unordered_map<std::string, std::string>>(
        std::unordered_map<std::string, std::string>{{"esgotado", "SOLD OUT"}, {"levelmax", "MAX LEVEL"}});
    scene_ = std::make_unique<eng::Scene>();
    auto* events = scene_->addSystem<eng::UiEventSystem>();
    events->setScreenSize({1080, 1920});
    eng::Scene* scene = scene_.get();
    events->setWorldPicker([scene](eng::Vec2 pixel) -> eng::SceneObject* {
        // A spot reaches just under 30 pixels each way. Slot 1 sits at (250, 1000), so x = 270
        // still hits it and x = 280 does not. Slots are 150 apart and icons 200, so no two areas
        // overlap and the order of the list does not matter.
        for (const Spot& spot : spots())
            if (std::abs(pixel.x - spot.at.x) < 30 && std::abs(pixel.y - spot.at.y) < 30)
                return scene->findByPath(spot.path);
        return nullptr;
    });
    // Runs for the first load and for each reload, whatever the scene index. It holds on to this
    // object, which must therefore stay at its address as long as the scene lives.
    scene_->setSceneBuilder([this](eng::Scene& s, int) { return build(s); });
    EXPECT_TRUE(scene_->loadNow(0));
    frame();
}

WorkshopScene::~WorkshopScene() {
    // The scene goes before the texts, so that no component outlives the table it may read.
    scene_.reset();
    game::GameMultiLang::Fields.reset();
}

// References between objects are written as paths, so renaming an object here means changing each
// path that names it, those in spots() and the accessors included.
json WorkshopScene::sceneData() const {
    json objects = json::array();
    objects.push_back(object("MoneyLabel", json::array({component("Label")})));
    json controllerObject =
        object("GameController", json::array({component("MoneyScript", {{"textMoney", "/MoneyLabel"}})}));
    controllerObject["tag"] = "GameController";
    objects.push_back(controllerObject);

    json sounds = json::array();
    for (const char* name : kSounds) sounds.push_back({{"name", name}, {"clip", "Tone"}});
    json audioObject = object("Audio", json::array({component("AudioManager", {{"sounds", sounds}})}));
    audioObject["tag"] = "AudioManager";
    objects.push_back(audioObject);

    json fadeOverlay = object("FadeOverlay", json::array({component("Animator")}));
    // Starts hidden, like the hand and the arrow further down, so a test that sees one of them
    // knows that code has shown it.
    fadeOverlay["shown"] = false;
    objects.push_back(fadeOverlay);
    objects.push_back(object(
        "Fade",
        json::array({component("ResetLevel", {{"fadeOB", "/FadeOverlay"}, {"fadeOBAnimator", "/FadeOverlay"}})})));

    // The shop cards and their draggable icons.
    json cards = json::array();
    for (int part = 0; part < 4; ++part) {
        const std::string name = partName(part);
        const std::string path = "/Canvas/Card" + name + "/";
        // Propellers have a price list length of their own, so a test can vary it without touching
        // the other three cards.
        const int prices = part == kPropeller ? options_.propellerPriceEntries : options_.priceEntries;
        // Every path below the card's own must have its child in the list further down. Sprite
        // names exist only for levels 0 to 4, so spriteEntries above 5 would name sprites that
        // were never made.
        json card = component("BuyItemScript",
                              {{"itemPrices", intList(prices, priceAtStep)},
                               {"pricesUpgrades", intList(options_.upgradePriceEntries, upgradePrice)},
                               {"spritesUpgrades", names(name + "Icon", options_.spriteEntries)},
                               {"spritesUpgrades2", names(name + "Drag", options_.spriteEntries)},
                               {"nameItem", name},
                               {"itemBuyText", path + "BuyText"},
                               {"upgradeText", path + "UpgradeText"},
                               {"upgradePriceText", path + "UpgradePrice"},
                               {"upText", path + "UpText"},
                               {"upgradeBtn", path + "UpgradeButton"},
                               {"itemAmountText", path + "Amount"},
                               {"audioMan", "/Audio"},
                               {"resetLevel", "/Fade"},
                               {"imageIcon", path + "Icon"},
                               {"imageIcon1Upgrade", path + "UpgradeIcon1"},
                               {"imageIcon2Upgrade", path + "UpgradeIcon2"},
                               {"text1Upgrade", path + "Level1"},
                               {"text2Upgrade", path + "Level2"},
                               {"iconAnimator", path + "Icon"},
                               {"sliderImage", path + "Progress"}});
        json dragFields = {{"prefabSprite", "DragImage"}, {"canvas", "/Canvas"}, {"buyScript", "/Canvas/Card" + name}};
        // Set only when the tutorial is built, as otherwise the path would point at an object the
        // scene does not have.
        if (options_.withTutorial) dragFields["tutoScript"] = "/Tutorial";
        json type = {{"numberDrag", part}};
        // Sets exactly one type flag; whatever is not a drill, grinder or magnet falls through to
        // typeFuel, which is the propeller.
        type[part == kDrill         ? "typeDrill"
                 : part == kGrinder ? "typeGrinder"
                 : part == kMagnet  ? "typeMagnet"
                                    : "typeFuel"] = true;
        json children = json::array(
            {labelObject("BuyText"), labelObject("UpgradeText"), labelObject("UpgradePrice"), labelObject("UpText"),
             imageObject("UpgradeButton", json::array({component("Button")})), labelObject("Amount"),
             imageObject("Icon", json::array({component("Animator")})), imageObject("UpgradeIcon1"),
             imageObject("UpgradeIcon2"), labelObject("Level1"), labelObject("Level2"), imageObject("Progress"),
             object("DragIcon", json::array({component("DragDrop", dragFields), component("TypeDragOB", type)}))});
        cards.push_back(object("Card" + name, json::array({card}), children));
    }
    objects.push_back(object("Canvas", json::array({component("Canvas")}), cards));

    // The slots and their owner.
    json slots = json::array();
    // The number serves three ends: it names the object, becomes the slotNumber that selects the
    // store keys, and decides whether the slot takes propellers only.
    for (int n = 0; n < kSlotCount; ++n) {
        const std::string name = "Slot" + std::to_string(n);
        slots.push_back(
            object(name,
                   json::array({component("SlotTool",
                                          {{"visualOB", "/Slots/" + name + "/Visual"},
                                           {"slotNumber", n},
                                           {"canOnlyPropeler", n >= kOrdinarySlots},
                                           {"prefabSprite",
                                            json(std::vector<std::string>(
                                                static_cast<size_t>(options_.slotDragImageEntries), "DragImage"))},
                                           {"canvas", "/Canvas"}}),
                                component("BoxCollider2D")}),
                   json::array({object("Visual", json::array())})));
    }
    json controllerFields = {
        {"prefabTools", json::array({"Drill0", "Grinder0", "Magnet0", "Propeler0"})},
        {"prefabSuperTools", json::array({"SuperDrill0", "SuperGrinder0", "SuperMagnet0", "SuperPropeler0"})},
        {"testTools", names("Preview", options_.previewEntries)},
        {"materialTestTools", "Ghost"},
        {"audioMan", "/Audio"}};
    for (int part = 0; part < 4; ++part) {
        // The field name is built from the kind, for example prefabToolsDrill with Drill0, Drill1
        // and so on. Templates stop at level 4, so levelTemplateEntries should not exceed 5.
        controllerFields["prefabTools" + partName(part)] = names(partName(part), options_.levelTemplateEntries);
        controllerFields["prefabSuperTools" + partName(part)] =
            names("Super" + partName(part), options_.levelTemplateEntries);
    }
    json cardList = json::array();
    for (int part = 0; part < 4; ++part) cardList.push_back("/Canvas/Card" + partName(part));
    controllerFields["itemsToBuy"] = cardList;
    objects.push_back(object("Slots", json::array({component("SlotToolController", controllerFields)}), slots));

    // Without the tutorial the hand and arrow are missing too, so tests using such a scene must
    // not dereference hand(), arrow() or tutorial().
    if (options_.withTutorial) {
        json handObject = object("Hand", json::array({component("Animator")}));
        handObject["shown"] = false;
        json arrowObject = object("Arrow", json::array({component("Animator")}));
        arrowObject["shown"] = false;
        objects.push_back(handObject);
        objects.push_back(arrowObject);
        objects.push_back(
            object("Tutorial",
                   json::array({component("TutorialScript", {{"handOB", "/Hand"}, {"arrowTextDown", "/Arrow"}})})));
    }
    objects.push_back(object("Wall", json::array()));
    return {{"objects", objects}};
}

bool WorkshopScene::build(eng::Scene& scene) {
    std::vector<eng::LoadError> errors;
    bool ok = eng::SceneLoader::loadSceneData(scene, sceneData(), "workshop-test.json", errors);
    // Each loader error fails the running test even if the load itself reports success, so a
    // mistyped field or path in the scene data does not go unnoticed.
    for (const eng::LoadError& e : errors) ADD_FAILURE() << e.text();
    return ok;
}

// Acts as a restart: every object is rebuilt and only the stores remain. References taken earlier
// from card(), slot() or tutorial() are dead afterwards and must be fetched again.
void WorkshopScene::reload() {
    scene_->requestLoad(0);
    frame(); // the load happens at the end of this frame
    frame(); // the new scene starts
}

// Looked up on each call because a reload replaces the object. The result is not checked, so the
// part must be valid and the card present, and the same holds for the other accessors that return
// references.
game::BuyItemScript& WorkshopScene::card(int part) {
    return *scene_->findByPath("/Canvas/Card" + partName(part))->getComponent<game::BuyItemScript>();
}
game::DragDrop& WorkshopScene::icon(int part) {
    return *scene_->findByPath("/Canvas/Card" + partName(part) + "/DragIcon")->getComponent<game::DragDrop>();
}
game::SlotTool& WorkshopScene::slot(int number) {
    return *scene_->findByPath("/Slots/Slot" + std::to_string(number))->getComponent<game::SlotTool>();
}
game::SlotToolController& WorkshopScene::controller() {
    return *scene_->findByPath("/Slots")->getComponent<game::SlotToolController>();
}
// Null both when the scene was built without a tutorial and when a completed one has removed
// itself.
game::TutorialScript* WorkshopScene::tutorial() {
    eng::SceneObject* o = scene_->findByPath("/Tutorial");
    return o ? o->getComponent<game::TutorialScript>() : nullptr;
}
game::AudioManager& WorkshopScene::audio() { return *scene_->findByPath("/Audio")->getComponent<game::AudioManager>(); }
eng::SceneObject* WorkshopScene::hand() { return scene_->findByPath("/Hand"); }
eng::SceneObject* WorkshopScene::arrow() { return scene_->findByPath("/Arrow"); }
eng::SceneObject* WorkshopScene::dragImages() { return scene_->findByPath("/Canvas"); }

void WorkshopScene::frame(float seconds) {
    // The frame runs before the input is reset, so that a press or release queued by the caller is
    // seen in exactly this one frame.
    scene_->runFrame(seconds);
    scene_->input().beginFrame();
}

void WorkshopScene::frames(float seconds) {
    // The small margin absorbs rounding in the repeated additions: frames(1.0f) makes 60 calls,
    // where a sum ending just short of 1 could otherwise allow a 61st.
    for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60.0f) frame();
}

eng::Vec2 WorkshopScene::slotSpot(int number) { return {100.0f + 150.0f * static_cast<float>(number), 1000.0f}; }
eng::Vec2 WorkshopScene::iconSpot(int part) { return {150.0f + 200.0f * static_cast<float>(part), 1600.0f}; }
eng::Vec2 WorkshopScene::wallSpot() { return {540.0f, 400.0f}; }
// Lies 300 pixels from both the slot row and the icon row, far outside any picker area.
eng::Vec2 WorkshopScene::emptySpot() { return {540.0f, 1300.0f}; }

void WorkshopScene::press(eng::Vec2 at) {
    scene_->input().pointerDown(at);
    frame();
}
void WorkshopScene::moveTo(eng::Vec2 to) {
    scene_->input().pointerMove(to);
    frame();
}
void WorkshopScene::release(eng::Vec2 at) {
    // The pointer is moved before it is lifted, so the drop lands on the given spot even if the
    // last move ended elsewhere.
    scene_->input().pointerMove(at);
    scene_->input().pointerUp(at);
    frame();
}
// Takes four frames, one per call, so that press, drag start, hover and drop are each handled on
// their own. Joining the two moves would skip the frame in which the pointer is still over the
// source.
void WorkshopScene::dragAndDrop(eng::Vec2 from, eng::Vec2 to) {
    press(from);
    moveTo(from + eng::Vec2(20.0f, 0.0f)); // the drag begins over the source
    moveTo(to);
    release(to);
}

// Writes the stored balance directly and tells no component, so a label already on screen is not
// refreshed by this call.
void WorkshopScene::setMoney(int amount) { game::Stores::preferences().setInt(game::kMoneyAmountKey, amount); }
int WorkshopScene::money() const { return game::MoneyScript::Balance(); }

bool WorkshopScene::playing(const std::string& sound) {
    for (game::Sound& s : audio().sounds)
        if (s.name == sound) return s.source && s.source->isPlaying();
    // An unknown name fails the test as well as returning false, so a misspelt sound cannot pass
    // as one that is merely silent.
    ADD_FAILURE() << "no sound " << sound;
    return false;
}
void WorkshopScene::stopSounds() { audio().StopAllSound(); }

// Walks the whole tree with an explicit stack. Hidden objects count, but those already marked for
// destruction do not, even while they still hang in the tree.
int WorkshopScene::countObjectsNamed(const std::string& name) const {
    int count = 0;
    std::vector<eng::SceneObject*> open(scene_->roots().begin(), scene_->roots().end());
    while (!open.empty()) {
        eng::SceneObject* o = open.back();
        open.pop_back();
        if (!o->isBeingDestroyed() && o->name() == name) ++count;
        for (eng::SceneObject* c : o->children()) open.push_back(c);
    }
    return count;
}

// Creates no scene, which leaves a test free to seed the stores before it calls start().
void WorkshopTest::SetUp() {
    game::Stores::openInMemory();
    FuelProbe::minusFuelCalls = 0;
}

void WorkshopTest::TearDown() {
    // The scene must go while the stores are still open, since its components work on them.
    w.reset();
    game::Stores::close();
}

WorkshopScene& WorkshopTest::start(Options options) {
    // Needed because the destructor clears the shared language table. Assigning directly would
    // build the new scene first and then let the old one wipe the texts just set.
    w.reset(); // the scene before goes first
    w = std::make_unique<WorkshopScene>(options);
    return *w;
}

int stock(int part) { return game::Stores::preferences().getInt(game::itemAmountKey(partName(part))); }
int boughtTotal(int part) { return game::Stores::preferences().getInt(game::itemAmountTotalKey(partName(part))); }
int storedLevel(int part) { return game::Stores::preferences().getInt(game::partLevelKey(partName(part))); }

// Stored counterpart of the count taken from the live slots. The kind and super entries count only
// where the slot is marked as filled, so leftovers in an emptied slot add nothing.
int mountedFromStore(int part) {
    eng::PreferencesStore& prefs = game::Stores::preferences();
    int parts = 0;
    for (int n = 0; n < kSlotCount; ++n)
        if (prefs.getInt(game::slotHasKey(n)) == 1 && prefs.getInt(game::toolOfSlotKey(n)) == part)
            parts += prefs.getInt(game::superToolKey(n)) == 1 ? 2 : 1;
    return parts;
}

} // namespace workshop_test

namespace workshop_test {

// Sets the total outright and does not check it against the stock. With a total of 5 and 2 left,
// the caller still has to account for 3 mounted parts. The price entry follows the total, one step
// per part bought.
void storeBought(int part, int total, int stockLeft) {
    eng::PreferencesStore& prefs = game::Stores::preferences();
    prefs.setInt(game::itemAmountTotalKey(partName(part)), total);
    prefs.setInt(game::itemAmountKey(partName(part)), stockLeft);
    prefs.setInt(game::partPriceKey(partName(part)), total);
}

// Raises the total by the mounted parts and leaves the stock alone: 2 bought and 2 in stock plus a
// super tool gives a total of 4. Call it after storeBought, which would overwrite the sum, and
// once per slot, as a repeat is counted again.
void storeMounted(int slotNumber, int part, bool superTool) {
    eng::PreferencesStore& prefs = game::Stores::preferences();
    if (!prefs.hasKey(game::itemAmountKey(partName(part)))) storeBought(part, stock(part), stock(part));
    prefs.setInt(game::slotHasKey(slotNumber), 1);
    prefs.setInt(game::toolOfSlotKey(slotNumber), part);
    prefs.setInt(game::superToolKey(slotNumber), superTool ? 1 : 0);
    const int total = boughtTotal(part) + (superTool ? 2 : 1);
    prefs.setInt(game::itemAmountTotalKey(partName(part)), total);
    prefs.setInt(game::partPriceKey(partName(part)), total);
}

// Describes a slot from memory, the store and the spawned object. If all three agree the result is
// a plain name such as "SuperDrill" or "empty"; if not, it lists each view so that a failed
// comparison shows which one is off.
std::string slotContent(game::SlotTool& slot) {
    eng::PreferencesStore& prefs = game::Stores::preferences();
    auto name = [](bool has, int part, bool super) -> std::string {
        if (!has) return "empty";
        if (part < 0 || part > 3) return "unknown tool " + std::to_string(part);
        return (super ? "Super" : "") + partName(part);
    };
    const std::string memory = name(slot.hasTool, slot.toolNumber, slot.itsBigTool);
    const int has = prefs.getInt(game::slotHasKey(slot.slotNumber));
    const int tool = prefs.getInt(game::toolOfSlotKey(slot.slotNumber));
    const int super = prefs.getInt(game::superToolKey(slot.slotNumber));
    std::string stored = name(has == 1, tool, super == 1);
    // An empty slot must also have its kind and super entries back at 0. This text matches no name
    // from memory, so leftovers always surface as a mismatch.
    if (has != 1 && (tool != 0 || super != 0)) stored = "empty with leftovers";
    std::string spawned = "empty";
    // Only kind and form are compared. The level is cut off with the digits, so a tool spawned at
    // the wrong level is not noticed here.
    if (slot.toolOB) {
        spawned = slot.toolOB->name();
        // Templates are named by kind and level: "SuperDrill3" -> "SuperDrill".
        while (!spawned.empty() && std::isdigit(static_cast<unsigned char>(spawned.back()))) spawned.pop_back();
    }
    if (memory == stored && memory == spawned) return memory;
    return "memory " + memory + ", store " + stored + ", object " + spawned;
}

} // namespace workshop_test
