#pragma once
// A drop-down: a list of options with one selected entry (`value`). A click
// opens the list on top of its canvas, below the drop-down (above it when there
// is no room); clicking an entry selects it, clicking anywhere else closes the
// list. The value-changed event (scene-bound handlers, then code listeners)
// fires only when the value actually changes, whether by the list or by code.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "engine/ui/pointer_handlers.h"

namespace eng {

class Dropdown : public Component, public ClickListener {
public:
    Ref<Label> captionLabel; // shows the selected option
    bool interactable = true;
    bool richText = false; // list entries parse markup like a rich label
    float itemHeight = 96.0f;
    float fontSize = 44.0f;
    Color listColor{0.16f, 0.18f, 0.24f, 1.0f};
    Color itemColor{0.24f, 0.27f, 0.35f, 1.0f};
    Color selectedItemColor{0.98f, 0.71f, 0.16f, 1.0f};
    Color textColor{1.0f};
    float cornerRadius = 18.0f;
    CallList onValueChanged;

    void describe(FieldVisitor& v) override;
    void onCreate() override;
    void onDisable() override;

    int value() const { return value_; }
    void setValue(int value);
    void setValueWithoutNotify(int value);

    const std::vector<std::string>& options() const { return options_; }
    void setOptions(std::vector<std::string> options);
    void addOptions(const std::vector<std::string>& options);
    void clearOptions();

    int addListener(std::function<void(int)> listener);
    void removeListener(int id);
    // Removes the listeners added in code; the scene-bound handler list stays.
    void removeAllListeners() { listeners_.clear(); }

    void show();
    void hide();
    bool isOpen() const { return static_cast<bool>(list_); }
    // The entry objects while open, in option order (tests and tutorials point at them).
    std::vector<SceneObject*> itemObjects() const;

    void onPointerClick(const PointerEvent& event) override;

private:
    int constrain(int value) const;
    void refreshCaption();

    std::vector<std::string> options_;
    int value_ = 0;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, std::function<void(int)>>> listeners_;
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
};

// One entry of an open list.
class DropdownItem : public Component, public ClickListener {
public:
    Ref<Dropdown> dropdown;
    int index = 0;
    void describe(FieldVisitor& v) override;
    void onPointerClick(const PointerEvent& event) override;
};

// The invisible full-screen layer behind an open list: a click on it closes the list.
class DropdownBlocker : public Component, public ClickListener {
public:
    Ref<Dropdown> dropdown;
    void describe(FieldVisitor& v) override;
    void onPointerClick(const PointerEvent& event) override;
};

} // namespace eng
