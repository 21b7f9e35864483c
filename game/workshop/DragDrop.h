#pragma once
// The draggable part icon of a shop card. While dragged, an image of the part
// follows the pointer and the slot under it shows a preview; on release the
// slot's drop rules decide and ask dropped() to take the part from the card.
// On release the icon gets pointer up, then the slot the drop, then the icon
// its end drag.
#include "engine/core/scene_object.h"
#include "engine/core/scene_template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_view.h"
#include "engine/ui/pointer_handlers.h"
#include "game/workshop/BuyItemScript.h"
#include "game/workshop/DragImage.h"
#include "game/workshop/TutorialScript.h"

namespace game {

class SlotTool;

class DragDrop : public eng::Component,
                 public eng::PointerDownListener,
                 public eng::PointerUpListener,
                 public eng::BeginDragListener,
                 public eng::DragListener,
                 public eng::EndDragListener {
public:
    eng::TemplateRef prefabSprite;
    eng::Ref<eng::Canvas> canvas;
    eng::Ref<BuyItemScript> buyScript;
    eng::Ref<TutorialScript> tutoScript;
    eng::Ref<SlotTool> currentSlot;
    eng::Ref<eng::ImageView> ob;
    eng::Ref<eng::CanvasGroup> obCanvasGroup;

    void describe(eng::FieldVisitor& v) override;

    // One part taken from the card for a drop onto a slot; false cancels the drop.
    bool dropped();

    void onPointerDown(const eng::PointerEvent& event) override;
    void onPointerUp(const eng::PointerEvent& event) override;
    void onBeginDrag(const eng::PointerEvent& event) override;
    void onDrag(const eng::PointerEvent& event) override;
    void onEndDrag(const eng::PointerEvent& event) override;

private:
    bool cardHasStock() const;
    int draggedToolNumber() const;
    void clearDrag();

    DragImage dragImage_;
};

} // namespace game
