#pragma once
// The owner of the machine's tool slots: picks the tool templates of every
// part kind by its stored upgrade level, spawns tools, super tools and drop
// previews into slots, freezes the slots when a run starts and empties them all.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/scene_template.h"
#include "engine/render_scene/render_assets.h"
#include "game/audio/AudioManager.h"
#include "game/workshop/BuyItemScript.h"

namespace game {

class SlotTool;

class SlotToolController : public eng::Component {
public:
    static constexpr int kLevels = 5;

    std::vector<eng::Ref<SlotTool>> slotsTools;
    std::vector<eng::TemplateRef> prefabTools; // by tool number
    std::vector<eng::TemplateRef> prefabSuperTools; // by tool number
    std::vector<eng::TemplateRef> testTools; // by preview index
    eng::AssetRef<eng::Material> materialTestTools;
    std::vector<eng::TemplateRef> prefabToolsDrill; // by level
    std::vector<eng::TemplateRef> prefabSuperToolsDrill;
    std::vector<eng::TemplateRef> prefabToolsGrinder;
    std::vector<eng::TemplateRef> prefabSuperToolsGrinder;
    std::vector<eng::TemplateRef> prefabToolsMagnet;
    std::vector<eng::TemplateRef> prefabSuperToolsMagnet;
    std::vector<eng::TemplateRef> prefabToolsPropeler;
    std::vector<eng::TemplateRef> prefabSuperToolsPropeler;
    eng::Ref<AudioManager> audioMan;
    std::vector<eng::Ref<BuyItemScript>> itemsToBuy;

    void describe(eng::FieldVisitor& v) override;
    void onCreate() override;

    void spawnTool(int index, eng::SceneObject* parent, SlotTool& tool);
    void spawnSuperTool(int index, eng::SceneObject* parent, SlotTool& tool);
    void spawnTestTool(int index, eng::SceneObject* parent, SlotTool& tool);
    // No slot takes pointer input any more (a run has started).
    void stopChanging();
    void resetAllTools();
    void resetLevel();
    void playSoundInstall();
    // Every shop card shows its stored stock again.
    void refreshCards();

private:
    std::string owner() const;
    // Each slot keeps its content under its own number; scene data that gives two
    // slots one number is reported.
    void reportSharedSlotNumbers() const;
    // A copy of templates[index] under parent, or null (with an error log when
    // scene data gave no such template).
    eng::SceneObject* spawnFrom(const std::vector<eng::TemplateRef>& templates, int index, const char* listName,
                                eng::SceneObject* parent);
    void pickTemplates(int toolNumber, const std::string& part, const std::vector<eng::TemplateRef>& ordinary,
                       const std::vector<eng::TemplateRef>& super, const char* ordinaryName, const char* superName);
};

} // namespace game
