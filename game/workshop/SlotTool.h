#pragma once
// One tool slot of the machine. It holds at most one mounted part (a tool),
// keeps it in memory and under "SlotToolHas", "ToolOfSlot" and "SuperTool" +
// slotNumber, restores it on start and takes drops: a bought part from a shop
// card, or a tool dragged from another slot. It is also the source of such a
// slot-to-slot drag, with an image following the pointer and a preview in the
// slot under it. The drop reaches the slot under the pointer before the
// dragged slot's end drag, and both halves together decide the outcome.
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/scene_template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_view.h"
#include "engine/ui/pointer_handlers.h"
#include "game/workshop/DragImage.h"

namespace game {

class SlotToolController;

class SlotTool : public eng::Component,
                 public eng::DropListener,
                 public eng::PointerDownListener,
                 public eng::BeginDragListener,
                 public eng::DragListener,
                 public eng::EndDragListener {
public:
    eng::Ref<SlotToolController> slotController;
    eng::Ref<eng::SceneObject> visualOB;
    int slotNumber = 0;
    eng::Ref<eng::SceneObject> toolOB;
    bool hasTool = false;
    bool canOnlyPropeler = false;
    int toolNumber = 0;
    bool itsBigTool = false;
    eng::Ref<eng::SceneObject> toolTest;
    eng::Ref<SlotTool> currentSlot;
    std::vector<eng::TemplateRef> prefabSprite; // drag images by tool number
    eng::Ref<eng::Canvas> canvas;
    eng::Ref<eng::ImageView> ob;
    eng::Ref<eng::CanvasGroup> obCanvasGroup;

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;

    void onDrop(const eng::PointerEvent& event) override;
    void onPointerDown(const eng::PointerEvent& event) override;
    void onBeginDrag(const eng::PointerEvent& event) override;
    void onDrag(const eng::PointerEvent& event) override;
    void onEndDrag(const eng::PointerEvent& event) override;

    // Returns the slot's tool to stock in the store and empties its keys; the
    // caller reloads the scene next, so memory and the spawned tool stay.
    void resetTool();
    // Shows what a drop of a part of that number here would give.
    void instantiateTestTool(int number, bool canSpawn, bool itsBig);
    // Removes the preview shown in this slot, if any.
    void destroyPreview();

    // The slot under the pointer of an event (the hit object or its nearest
    // ancestor with a slot), the same one the drop goes to.
    static SlotTool* under(const eng::PointerEvent& event);

private:
    // Pointer input is off once the slot's box collider has been disabled.
    bool takesInput() const;
    // The slot accepts tools of that number (propellers only in propeller slots).
    bool fits(int number) const;
    eng::SceneObject* visualParent() const;
    void dropBoughtPart(eng::SceneObject& dragged);
    void dropSlotTool(SlotTool& source);
    void storeContent();
    // Lets the machine lose a propeller's fuel share, then destroys the tool object.
    void removeToolObject();
    // The tool's parts go back to stock and the slot is emptied, in memory and store.
    void returnParts();
    void takeBackToStock();
    void showPreviewIn(SlotTool& target, bool canSpawn, bool itsBig);
    void destroyDragImage();

    DragImage dragImage_;
};

} // namespace game
