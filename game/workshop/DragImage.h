#pragma once
// The picture that follows the pointer while a part or a tool is dragged: a
// copy of a template under the drag's canvas, placed at the pointer and moved
// by each motion in canvas units. It lets pointer hits through, so the slot
// beneath stays the one under the pointer.
#include "engine/core/scene_object.h"
#include "engine/core/scene_template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_view.h"
#include "engine/ui/pointer_event.h"

namespace game {

class DragImage {
public:
    // Spawns the copy at the event's pointer, moved by the event's motion; image
    // and group receive the copy's image and canvas group (one is added when the
    // template has none).
    void show(const eng::Template& templ, eng::Canvas& canvas, const eng::PointerEvent& event,
              eng::Ref<eng::ImageView>& image, eng::Ref<eng::CanvasGroup>& group);
    // Moves the copy by the event's motion.
    void follow(const eng::PointerEvent& event);
    // Destroys the whole copy; nothing happens when there is none.
    void remove();
    bool shown() const { return static_cast<bool>(root_); }

private:
    eng::Ref<eng::SceneObject> root_;
    eng::Ref<eng::Canvas> canvas_;
};

} // namespace game
