#include "game/demo/FakeMergeForVideo.h"

#include "engine/anim/tween.h"

namespace game {

namespace {

// Each helper reads a reference that may have gone (or never been set in the
// scene data) and then does nothing, so a thin scene still plays the rest.

void show(eng::SceneObject* object, bool shown) {
    if (object) object->setShown(shown);
}

void scaleTo(eng::SceneObject* object, float scale, float seconds) {
    if (object) eng::tweenScale(*object, scale, seconds);
}

// Shrinks to nothing at once, shows, then grows to the scale.
void popIn(eng::SceneObject* object, float scale, float seconds) {
    if (!object) return;
    eng::tweenScale(*object, 0.0f, 0.0f);
    object->setShown(true);
    eng::tweenScale(*object, scale, seconds);
}

// Towards where the other object is now; it does not follow later moves.
void moveOnto(eng::SceneObject* object, eng::SceneObject* destination, float seconds) {
    if (object && destination) eng::tweenMove(*object, destination->position(), seconds);
}

} // namespace

void FakeMergeForVideo::describe(eng::FieldVisitor& v) {
    v("shittyDrill1", shittyDrill1);
    v("shittyDrill2", shittyDrill2);
    v("badAssDrill", badAssDrill);
    v("fakeDrillOnMachine", fakeDrillOnMachine);
    v("shittyBattery1", shittyBattery1);
    v("shittyBattery2", shittyBattery2);
    v("badAssBattery", badAssBattery);
    v("fakeBatteryOnMachine", fakeBatteryOnMachine);
    v("thing", thing);
}

void FakeMergeForVideo::onStart() {
    for (eng::SceneObject* object :
         {shittyDrill1.get(), shittyDrill2.get(), badAssDrill.get(), fakeDrillOnMachine.get(), shittyBattery1.get(),
          shittyBattery2.get(), badAssBattery.get(), fakeBatteryOnMachine.get()})
        show(object, false);
    show(thing.get(), true);
    startSequence(playShow());
}

// Each step starts when the previous wait ends, without waiting for its tweens.
eng::Sequence FakeMergeForVideo::playShow() {
    co_await eng::waitSeconds(1.0);

    popIn(shittyDrill1.get(), 1.3f, 0.25f);
    co_await eng::waitSeconds(0.25);
    scaleTo(shittyDrill1.get(), 0.67f, 0.1f);
    co_await eng::waitSeconds(1.0);
    popIn(shittyDrill2.get(), 1.3f, 0.25f);
    co_await eng::waitSeconds(0.25);
    scaleTo(shittyDrill2.get(), 0.67f, 0.1f);
    co_await eng::waitSeconds(1.0);
    moveOnto(shittyDrill2.get(), shittyDrill1.get(), 1.0f);
    co_await eng::waitSeconds(1.1);
    scaleTo(shittyDrill1.get(), 1.3f, 0.1f);
    scaleTo(shittyDrill2.get(), 1.3f, 0.1f);
    co_await eng::waitSeconds(0.1);
    scaleTo(shittyDrill1.get(), 0.0f, 0.1f);
    scaleTo(shittyDrill2.get(), 0.0f, 0.1f);
    co_await eng::waitSeconds(0.2);
    show(shittyDrill1.get(), false);
    show(shittyDrill2.get(), false);
    popIn(badAssDrill.get(), 1.7f, 0.25f);
    co_await eng::waitSeconds(0.25);
    scaleTo(badAssDrill.get(), 1.3f, 0.1f);
    co_await eng::waitSeconds(1.0);
    moveOnto(badAssDrill.get(), fakeDrillOnMachine.get(), 1.0f);
    co_await eng::waitSeconds(1.0);
    show(badAssDrill.get(), false);
    show(fakeDrillOnMachine.get(), true);
    co_await eng::waitSeconds(2.0);
    co_await eng::waitSeconds(1.0);

    // The batteries' pictures are drawn ten times smaller, hence the larger scales.
    popIn(shittyBattery1.get(), 13.0f, 0.25f);
    co_await eng::waitSeconds(0.25);
    scaleTo(shittyBattery1.get(), 6.7f, 0.1f);
    co_await eng::waitSeconds(1.0);
    popIn(shittyBattery2.get(), 13.0f, 0.25f);
    co_await eng::waitSeconds(0.25);
    scaleTo(shittyBattery2.get(), 6.7f, 0.1f);
    co_await eng::waitSeconds(1.0);
    moveOnto(shittyBattery2.get(), shittyBattery1.get(), 1.0f);
    co_await eng::waitSeconds(1.1);
    scaleTo(shittyBattery1.get(), 13.0f, 0.1f);
    scaleTo(shittyBattery2.get(), 13.0f, 0.1f);
    co_await eng::waitSeconds(0.1);
    scaleTo(shittyBattery1.get(), 0.0f, 0.1f);
    scaleTo(shittyBattery2.get(), 0.0f, 0.1f);
    co_await eng::waitSeconds(0.2);
    show(shittyBattery1.get(), false);
    show(shittyBattery2.get(), false);
    popIn(badAssBattery.get(), 17.0f, 0.25f);
    co_await eng::waitSeconds(0.25);
    scaleTo(badAssBattery.get(), 13.0f, 0.1f);
    co_await eng::waitSeconds(1.0);
    moveOnto(badAssBattery.get(), fakeBatteryOnMachine.get(), 1.0f);
    co_await eng::waitSeconds(1.0);
    show(badAssBattery.get(), false);
    show(fakeBatteryOnMachine.get(), true);
    co_await eng::waitSeconds(5.0);

    scaleTo(thing.get(), 2.6f, 0.75f);
    co_await eng::waitSeconds(0.75);
    scaleTo(thing.get(), 0.0f, 0.25f);
    co_await eng::waitSeconds(0.25);
    show(thing.get(), false);
}

} // namespace game
