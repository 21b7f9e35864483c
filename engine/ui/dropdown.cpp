/*
 * Shows the chosen option in a caption and, on a click, builds a pop-up list from scene objects
 * under the outermost canvas. show creates a blocker over the whole canvas and a list with one row
 * per option; a click on a row closes the list and sets the value, a click on the blocker only
 * closes it. Weak ties run through list_ and blocker_, which hide clears. Of the ways to change
 * the value, only setValue notifies listeners.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_view.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_label.h"

namespace eng {

void Dropdown::describe(FieldVisitor& v) {
    v("options", options_);
    v("value", value_);
    v("captionLabel", captionLabel);
    v("interactable", interactable);
    v("richText", richText);
    v("itemHeight", itemHeight);
    v("fontSize", fontSize);
    v("listColor", listColor);
    v("itemColor", itemColor);
    v("selectedItemColor", selectedItemColor);
    v("textColor", textColor);
    v("cornerRadius", cornerRadius);
    v("onValueChanged", onValueChanged);
    v.handler("setValue", this, &Dropdown::setValue);
    v.handler("show", this, &Dropdown::show);
    v.handler("hide", this, &Dropdown::hide);
}

void Dropdown::onCreate() {
    // The value set in scene data may lie outside the options, so it is clamped before the caption
    // uses it. No listener runs for this.
    value_ = constrain(value_);
    refreshCaption();
}

// The pop-up hangs under the canvas, not under this object, so it would stay on screen if it were
// not closed here.
void Dropdown::onDisable() { hide(); }

int Dropdown::constrain(int value) const {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (options_.empty()) return 0;
    // With three options the range is 0 to 2, so 7 becomes 2 and -1 becomes 0.
    return std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::refreshCaption() {
    // The value is 0 even when there are no options, so the index is checked against the size and
    // the caption goes blank instead.
    if (Label* caption = captionLabel.get())
        caption->text = value_ < static_cast<int>(options_.size()) ? options_[static_cast<size_t>(value_)] : "";
}

void Dropdown::setValueWithoutNotify(int value) {
    value_ = constrain(value);
    refreshCaption();
}

void Dropdown::setValue(int value) {
    int before = value_;
    setValueWithoutNotify(value);
    // Compared after clamping: with three options and the last one chosen, setValue(9) ends at 2
    // again and notifies nobody.
    if (value_ == before) return;
    // Copies: a listener may reload the scene, clear the listeners or destroy this drop-down.
    CallList calls = onValueChanged;
    auto listeners = listeners_;
    // Kept beside the copies because the calls may change the value or destroy this object; each
    // listener receives the value set here.
    int now = value_;
    calls.invoke();
    for (auto& [id, listener] : listeners) listener(now);
}

void Dropdown::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // The index is kept, not the chosen text. A shorter list pulls it back to the last entry, such
    // as 4 to 1 with two options, and listeners are not told.
    value_ = constrain(value_);
    refreshCaption();
}

void Dropdown::addOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    // Appending cannot make the index invalid, so it needs no clamping; the caption may have been
    // blank until now.
    refreshCaption();
}

void Dropdown::clearOptions() {
    // An open list would otherwise go on offering rows for the options removed below.
    hide();
    options_.clear();
    value_ = 0;
    refreshCaption();
}

int Dropdown::addListener(std::function<void(int)> listener) {
    // Ids count up and are not reused after a removal, so removing the same id twice cannot hit a
    // later listener.
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Dropdown::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Dropdown::onPointerClick(const PointerEvent&) {
    // Only the pointer path checks this; show called from code or a scene handler opens the list
    // even when interactable is false.
    if (!interactable || !groupsAllowInteraction(object())) return;
    isOpen() ? hide() : show();
}

void Dropdown::show() {
    if (isOpen() || options_.empty() || !isActiveAndEnabled()) return;
    // The outermost canvas, so the list draws above everything in it.
    Canvas* canvas = nullptr;
    // Runs on to the root, letting each higher canvas replace the one found before.
    for (SceneObject* o = &object(); o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) canvas = c;
    if (!canvas) return;
    Scene& s = scene();
    SceneObject& root = canvas->object();
    float scale = canvas->scaleFactor();
    // This rectangle is in pixels while the layouts below use canvas units, hence the divisions by
    // scale.
    ScreenRect own = uiScreenRect(object());

    // Made before the list: in the opposite order this image, as large as the canvas, would lie
    // over the rows.
    SceneObject* blocker = s.createObject("Dropdown Blocker", &root);
    blocker->addComponent<RectLayout>()->stretchToParent();
    // Fully transparent; the image is there to catch clicks outside the list.
    blocker->addComponent<ImageView>()->color = Color(0.0f);
    blocker->addComponent<DropdownBlocker>()->dropdown.reset(this);
    blocker_.reset(blocker);

    float listHeight = itemHeight * static_cast<float>(options_.size());
    Vec2 topLeft{own.min.x / scale, own.max().y / scale};
    // Opens upwards when the list would pass the bottom of the screen. At scale 1 on a screen 1920
    // high, a drop-down from y 1700 to 1780 with a list of 300 would reach 2080, so the list
    // starts at 1400 instead.
    if (own.max().y + listHeight * scale > canvas->screenSize().y) topLeft.y = own.min.y / scale - listHeight;
    // When there is too little room above as well, the list starts at the top edge and may cover
    // the drop-down: 200 - 300 = -100 becomes 0.
    topLeft.y = std::max(topLeft.y, 0.0f);

    SceneObject* list = s.createObject("Dropdown List", &root);
    auto* listLayout = list->addComponent<RectLayout>();
    // With anchors and pivot all in the same corner, offset is simply the position of the list's
    // top left.
    listLayout->anchorMin = listLayout->anchorMax = listLayout->pivot = Vec2(0.0f);
    listLayout->offset = topLeft;
    listLayout->size = Vec2(own.size.x / scale, listHeight);
    auto* panel = list->addComponent<ImageView>();
    panel->color = listColor;
    panel->cornerRadius = cornerRadius;
    panel->shadowColor = Color(0.0f, 0.0f, 0.0f, 0.35f);
    panel->shadowSoftness = 16.0f;
    list_.reset(list);

    for (size_t i = 0; i < options_.size(); ++i) {
        SceneObject* row = s.createObject("Item " + std::to_string(i), list);
        auto* rowLayout = row->addComponent<RectLayout>();
        rowLayout->anchorMin = Vec2(0.0f, 0.0f);
        rowLayout->anchorMax = Vec2(1.0f, 0.0f);
        rowLayout->pivot = Vec2(0.5f, 0.0f);
        // The anchors stretch the row across the list, so -12 takes 6 units off each side. The
        // height and the offset below leave 4 units free above and below: with itemHeight 80, row
        // 1 spans 84 to 156.
        rowLayout->size = Vec2(-12.0f, itemHeight - 8.0f);
        rowLayout->offset = Vec2(0.0f, itemHeight * static_cast<float>(i) + 4.0f);
        auto* background = row->addComponent<ImageView>();
        background->color = static_cast<int>(i) == value_ ? selectedItemColor : itemColor;
        background->cornerRadius = cornerRadius * 0.6f;
        auto* item = row->addComponent<DropdownItem>();
        // The row reaches its owner through this reference, since it is not a child of the
        // drop-down.
        item->dropdown.reset(this);
        item->index = static_cast<int>(i);

        SceneObject* text = s.createObject("Text", row);
        text->addComponent<RectLayout>()->stretchToParent();
        Label* label = richText ? text->addComponent<RichLabel>() : text->addComponent<Label>();
        label->text = options_[i];
        label->fontSize = fontSize;
        label->color = textColor;
        label->wrap = false;
    }
}

void Dropdown::hide() {
    // Destruction waits for the frame's end; the UI walk skips objects on their way out.
    if (SceneObject* list = list_.get()) list->scene().destroy(list);
    if (SceneObject* blocker = blocker_.get()) blocker->scene().destroy(blocker);
    // Cleared at once although the objects last until the frame's end, so a second hide does
    // nothing and itemObjects lists no dying rows.
    list_.reset();
    blocker_.reset();
}

std::vector<SceneObject*> Dropdown::itemObjects() const {
    std::vector<SceneObject*> items;
    if (SceneObject* list = list_.get())
        for (SceneObject* child : list->children()) items.push_back(child);
    return items;
}

void DropdownItem::describe(FieldVisitor& v) {
    v("dropdown", dropdown);
    v("index", index);
}

void DropdownItem::onPointerClick(const PointerEvent&) {
    Dropdown* owner = dropdown.get();
    if (!owner) return;
    // Closing comes first because the listeners run by setValue may destroy the owner, after which
    // it must not be touched.
    owner->hide();
    owner->setValue(index);
}

void DropdownBlocker::describe(FieldVisitor& v) { v("dropdown", dropdown); }

void DropdownBlocker::onPointerClick(const PointerEvent&) {
    if (Dropdown* owner = dropdown.get()) owner->hide();
}

} // namespace eng
