#pragma once
// Keyboard and controller control of the leading focus group (see focus_group.h),
// in the scene's input phase, before physics and frame callbacks:
//   Tab / Shift+Tab          next / previous button
//   arrows, controller d-pad the nearest button that way on screen
//   Enter, keypad Enter,     press the focused button: pointer down when the key
//   Space, controller A      goes down, pointer up and click when it comes up,
//                            through the same listeners a pointer reaches
// Every key and button it acts on is claimed, so while a panel leads, the arrows
// and the d-pad move the focus and do not also drive the machine. With no panel
// shown it takes nothing.
//
// The focus highlight shows only to players on a keyboard or a controller: any
// key or controller input turns it on, a pointer press turns it off.
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_group.h"

namespace eng {

class FocusNavigator final : public SceneSystem {
public:
    void processInput(Scene& scene) override;

    bool highlightShown() const { return highlightShown_; }
    // The button to draw the highlight around now, and its group; null when none is drawn.
    Button* highlightedButton(const Scene& scene, FocusGroup** group = nullptr) const;
    // The button held down by a key now (its pressed look is on); null when none is.
    Button* keyPressedButton() const { return pressing_.get(); }

private:
    enum class Source { None, Key, Pad };
    void pressDown(Button& button);
    void letGo(Scene& scene, bool click);

    bool highlightShown_ = false;
    Ref<Button> pressing_;
    Ref<FocusGroup> pressingGroup_;
    Source source_ = Source::None;
    int sourceIndex_ = 0; // the key or pad button that holds the press
};

} // namespace eng
