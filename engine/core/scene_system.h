#pragma once
// A scene system is an engine service that takes part in the frame: the UI
// event system reads input, physics simulates, the renderer draws. The scene
// calls them at fixed points of the frame (see Scene::runFrame).

namespace eng {

class Scene;
class SceneObject;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void processInput(Scene&) {}
    // One fixed step: simulate, then deliver trigger and collision callbacks.
    virtual void physicsStep(Scene&, float /*dt*/) {}
    virtual void render(Scene&) {}
    // Called while an object is being destroyed, after its components' onDestroy.
    virtual void objectDestroyed(SceneObject&) {}
    // Called when a scene load has finished building and activating its objects.
    virtual void sceneLoaded(Scene&) {}
};

} // namespace eng
