/*
 * Supplies the slots with tool objects and acts on the whole machine at once. onCreate() gathers
 * the visible slots and chooses, for each tool number, the templates of the stored upgrade level;
 * the spawn methods copy from those lists and hand the object to the slot that asked. It has to
 * run before the slots' onStart(), which restores tools through the same lists. SlotTool decides
 * what is mounted and calls here for objects, the install sound and card refreshes.
 */
#include "game/workshop/SlotToolController.h"

#include "engine/core/scene.h"
#include "engine/physics_scene/colliders_2d.h"
#include "engine/render_scene/mesh_components.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"
#include "game/workshop/SlotTool.h"
#include "game/workshop/StoredNumbers.h"
#include "game/workshop/ToolNumbers.h"

namespace game {

void SlotToolController::describe(eng::FieldVisitor& v) {
    v("slotsTools", slotsTools);
    v("prefabTools", prefabTools);
    v("prefabSuperTools", prefabSuperTools);
    v("testTools", testTools);
    v("materialTestTools", materialTestTools);
    v("prefabToolsDrill", prefabToolsDrill);
    v("prefabSuperToolsDrill", prefabSuperToolsDrill);
    v("prefabToolsGrinder", prefabToolsGrinder);
    v("prefabSuperToolsGrinder", prefabSuperToolsGrinder);
    v("prefabToolsMagnet", prefabToolsMagnet);
    v("prefabSuperToolsMagnet", prefabSuperToolsMagnet);
    v("prefabToolsPropeler", prefabToolsPropeler);
    v("prefabSuperToolsPropeler", prefabSuperToolsPropeler);
    v("audioMan", audioMan);
    v("itemsToBuy", itemsToBuy);
    v.handler("stopChanging", this, &SlotToolController::stopChanging);
    v.handler("resetAllTools", this, &SlotToolController::resetAllTools);
    v.handler("resetLevel", this, &SlotToolController::resetLevel);
    v.handler("playSoundInstall", this, &SlotToolController::playSoundInstall);
}

std::string SlotToolController::owner() const { return "SlotToolController (" + object().path() + ")"; }

void SlotToolController::onCreate() {
    slotsTools.clear();
    // Hidden or disabled slots stay off the list, so stopChanging() and resetAllTools() do not
    // reach them.
    for (SlotTool* slot : object().getComponentsInChildren<SlotTool>())
        if (slot->enabled() && slot->object().shownInHierarchy()) slotsTools.emplace_back(slot);
    reportSharedSlotNumbers();

    eng::PreferencesStore& prefs = Stores::preferences();
    // The drill's key stands for the whole set: when it is missing, the level of every part in
    // kPartNames is written as 0.
    if (!prefs.hasKey(partLevelKey(kPartDrill)))
        for (std::string_view part : kPartNames) prefs.setInt(partLevelKey(part), 0);

    // Every tool number has an entry, whatever the scene gave.
    if (prefabTools.size() < kToolKinds) prefabTools.resize(kToolKinds);
    if (prefabSuperTools.size() < kToolKinds) prefabSuperTools.resize(kToolKinds);
    // pickTemplates() writes by tool number without a bounds check, so both lists must have their
    // full size before these calls.
    pickTemplates(kToolDrill, std::string(kPartDrill), prefabToolsDrill, prefabSuperToolsDrill, "prefabToolsDrill",
                  "prefabSuperToolsDrill");
    pickTemplates(kToolGrinder, std::string(kPartGrinder), prefabToolsGrinder, prefabSuperToolsGrinder,
                  "prefabToolsGrinder", "prefabSuperToolsGrinder");
    pickTemplates(kToolMagnet, std::string(kPartMagnet), prefabToolsMagnet, prefabSuperToolsMagnet, "prefabToolsMagnet",
                  "prefabSuperToolsMagnet");
    pickTemplates(kToolPropeller, std::string(kPartPropeller), prefabToolsPropeler, prefabSuperToolsPropeler,
                  "prefabToolsPropeler", "prefabSuperToolsPropeler");
}

// Compares each pair once, so three slots with one number give three errors. It only reports; the
// slots stay in use.
void SlotToolController::reportSharedSlotNumbers() const {
    for (size_t i = 0; i < slotsTools.size(); ++i)
        for (size_t j = i + 1; j < slotsTools.size(); ++j)
            if (slotsTools[i]->slotNumber == slotsTools[j]->slotNumber)
                eng::logError(owner() + ": " + slotsTools[i]->object().path() + " and " +
                              slotsTools[j]->object().path() + " share slot number " +
                              std::to_string(slotsTools[i]->slotNumber) + ", so they share their stored content");
}

void SlotToolController::pickTemplates(int toolNumber, const std::string& part,
                                       const std::vector<eng::TemplateRef>& ordinary,
                                       const std::vector<eng::TemplateRef>& super, const char* ordinaryName,
                                       const char* superName) {
    // With the drill at level 2, prefabToolsDrill[2] is copied into prefabTools[kToolDrill], so
    // the spawn methods need not know about levels.
    const int level = storedNumberInRange(partLevelKey(part), 0, kLevels - 1);
    // A list too short for the level keeps the template the scene set.
    if (auto* t = listEntry(ordinary, level, owner(), ordinaryName)) prefabTools[toolNumber] = *t;
    if (auto* t = listEntry(super, level, owner(), superName)) prefabSuperTools[toolNumber] = *t;
}

// Gives null when the list has no such entry or the entry is empty, and the slot's reference then
// stays empty too. The copy takes its parent's position and rotation, or the origin unrotated when
// there is no parent.
eng::SceneObject* SlotToolController::spawnFrom(const std::vector<eng::TemplateRef>& templates, int index,
                                                const char* listName, eng::SceneObject* parent) {
    const eng::TemplateRef* templ = listEntry(templates, index, owner(), listName);
    if (!templ) return nullptr;
    if (!*templ) {
        eng::logError(owner() + ": " + listName + " entry " + std::to_string(index) + " names no template");
        return nullptr;
    }
    eng::Vec3 position = parent ? parent->position() : eng::Vec3(0.0f);
    eng::Quat rotation = parent ? parent->rotation() : eng::Quat(1, 0, 0, 0);
    return scene().spawn(**templ, parent, position, rotation);
}

void SlotToolController::spawnTool(int index, eng::SceneObject* parent, SlotTool& tool) {
    tool.toolOB.reset(spawnFrom(prefabTools, index, "prefabTools", parent));
}

// Overwrites the slot's reference without destroying the object it named, so an upgrade calls
// removeToolObject() first.
void SlotToolController::spawnSuperTool(int index, eng::SceneObject* parent, SlotTool& tool) {
    tool.toolOB.reset(spawnFrom(prefabSuperTools, index, "prefabSuperTools", parent));
}

void SlotToolController::spawnTestTool(int index, eng::SceneObject* parent, SlotTool& tool) {
    eng::SceneObject* preview = spawnFrom(testTools, index, "testTools", parent);
    // Recorded before the material check, so destroyPreview() can remove the preview even when it
    // keeps its own material.
    tool.toolTest.reset(preview);
    if (!preview || !materialTestTools) return;
    if (auto* renderer = preview->getComponentInChildren<eng::MeshRenderer>())
        renderer->setMaterial(*materialTestTools.get());
}

// The collider's state is the lock itself: SlotTool::takesInput() reads it before accepting a
// drop.
void SlotToolController::stopChanging() {
    for (const eng::Ref<SlotTool>& slot : slotsTools)
        if (slot)
            if (auto* collider = slot->object().getComponent<eng::BoxCollider2D>()) collider->setEnabled(false);
}

// The slots' keys are cleared before the load is requested, because slots read them in onStart()
// and so come up empty.
void SlotToolController::resetAllTools() {
    for (const eng::Ref<SlotTool>& slot : slotsTools)
        if (slot) slot->resetTool();
    if (audioMan) audioMan->Play("ButtonSound");
    scene().requestLoad(0);
}

// Leaves the slot keys alone, so slots started by the load restore their tools.
void SlotToolController::resetLevel() { scene().requestLoad(0); }

void SlotToolController::playSoundInstall() {
    if (audioMan) audioMan->Play("InstallPart");
}

// Call it after the stored stock has changed, since the cards read their number back from the
// store.
void SlotToolController::refreshCards() {
    for (const eng::Ref<BuyItemScript>& card : itemsToBuy)
        if (card) card->changeAmount();
}

} // namespace game
