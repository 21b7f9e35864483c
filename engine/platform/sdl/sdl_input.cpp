/*
 * Translates SDL events into calls on the input state and polls the controllers' left sticks.
 * Events pass through handle one at a time, while refreshStick replaces the stick with the axes'
 * current readings, so it belongs after a frame's events. Both rely on the list of open
 * controllers, which the constructor fills and the device events keep current. Finger ids go
 * through a table that is consulted from press to release.
 */
#include "engine/platform/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Fraction of full deflection that counts as rest, applied to each axis separately.
constexpr float kStickDeadZone = 0.2f;

// Returns false and leaves key unset for a scancode without a mapping, so callers must test the
// result before reading key. Both shift keys give the same Key, while keypad Enter stays distinct
// from Return.
bool mapKey(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_W:
            key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_RETURN:
            key = Key::Enter;
            return true;
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_F11:
            key = Key::F11;
            return true;
        case SDL_SCANCODE_F5:
            key = Key::F5;
            return true;
        case SDL_SCANCODE_C:
            key = Key::C;
            return true;
        case SDL_SCANCODE_P:
            key = Key::P;
            return true;
        case SDL_SCANCODE_M:
            key = Key::M;
            return true;
        case SDL_SCANCODE_TAB:
            key = Key::Tab;
            return true;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            key = Key::Shift;
            return true;
        case SDL_SCANCODE_KP_ENTER:
            key = Key::KeypadEnter;
            return true;
        default:
            return false;
    }
}

// As in mapKey, out is written only when the result is true.
bool mapPadButton(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        default:
            return false;
    }
}

// Values beyond the dead zone are stretched so that output grows from 0 at its edge instead of
// jumping to 0.2. A raw 16384 is about 0.5 and gives (0.5 - 0.2) / 0.8 = 0.375; full deflection
// still gives 1.
float deadZoned(Sint16 raw) {
    // The raw range reaches -32768, which would fall just below -1 without the clamp.
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < kStickDeadZone) return 0.0f;
    return (v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone);
}

} // namespace

SdlInput::SdlInput() {
    // Fingers are handled here; SDL must not also turn them into mouse clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // If the subsystem does not start, the list stays empty and refreshStick reports a centred
    // stick.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i))
                if (SDL_GameController* c = SDL_GameControllerOpen(i)) controllers_.push_back(c);
}

SdlInput::~SdlInput() {
    // Removed controllers were closed when they left the list, so what remains here is still open.
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// Mouse positions arrive in window coordinates and are multiplied by scale; finger positions
// arrive as fractions of the window and are multiplied by drawable. Both end up in drawable
// pixels: at scale 2 a click at (100, 50) becomes (200, 100), and a finger at (0.5, 0.5) on a
// 1600x1200 drawable becomes (800, 600).
void SdlInput::handle(const SDL_Event& e, InputState& input, Vec2 scale, Vec2 drawable) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events made from touches are dropped here as well as by the hint, since the
            // finger events already report them.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.pointerDown(Vec2(e.button.x, e.button.y) * scale);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) input.pointerMove(Vec2(e.motion.x, e.motion.y) * scale);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.pointerUp(Vec2(e.button.x, e.button.y) * scale);
            break;
        case SDL_FINGERDOWN:
            input.fingerDown(fingers_.press(static_cast<long long>(e.tfinger.fingerId)),
                             Vec2(e.tfinger.x * drawable.x, e.tfinger.y * drawable.y));
            break;
        case SDL_FINGERMOTION:
            // Motion of a finger the table does not know is ignored; the same goes for its release
            // below.
            if (auto id = fingers_.find(static_cast<long long>(e.tfinger.fingerId)))
                input.fingerMove(*id, Vec2(e.tfinger.x * drawable.x, e.tfinger.y * drawable.y));
            break;
        case SDL_FINGERUP:
            if (auto id = fingers_.release(static_cast<long long>(e.tfinger.fingerId)))
                input.fingerUp(*id, Vec2(e.tfinger.x * drawable.x, e.tfinger.y * drawable.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Auto-repeated key-down events are passed on too.
            if (mapKey(e.key.keysym.scancode, key)) input.setKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button;
            if (mapPadButton(e.cbutton.button, button))
                input.setPadButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            // Minimizing counts as leaving even where the focus event does not come.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                input.setWindowFocus(false);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                input.setWindowFocus(true);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index, as the open call expects; for a
            // removed one it is an instance id, hence the comparison below.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllers_.erase(std::remove_if(controllers_.begin(), controllers_.end(),
                                              [&](SDL_GameController* c) {
                                                  bool gone = SDL_JoystickInstanceID(
                                                                  SDL_GameControllerGetJoystick(c)) == e.cdevice.which;
                                                  // Closing comes after the id query, which needs the
                                                  // controller still open.
                                                  if (gone) SDL_GameControllerClose(c);
                                                  return gone;
                                              }),
                               controllers_.end());
            // A pad pulled out while a button was down sends no release; with none left, nothing is held.
            if (controllers_.empty())
                for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
                    input.setPadButton(static_cast<PadButton>(b), false);
            break;
        default:
            break;
    }
}

// With several controllers the stick pushed furthest wins. Starting from zero lets the stick
// return to centre when all are at rest or unplugged.
void SdlInput::refreshStick(InputState& input) {
    input.stick = Vec2(0.0f);
    for (SDL_GameController* c : controllers_) {
        // SDL's vertical axis grows downwards; the minus sign makes up positive.
        Vec2 s(deadZoned(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)),
               -deadZoned(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)));
        if (glm::length(s) > glm::length(input.stick)) input.stick = s;
    }
    // Each axis can reach 1 by itself, so a diagonal could be (1, 1) with length 1.41; this brings
    // it back to about (0.71, 0.71).
    if (glm::length(input.stick) > 1.0f) input.stick = glm::normalize(input.stick);
}

} // namespace eng
