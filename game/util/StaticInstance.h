#pragma once
// The class-wide instance of a component class T: `T::Instance` names the object
// that claimed it, and reads as empty once that object is destroyed (with its
// scene, for example), so it never names a destroyed object. Only the
// single-instance bases write it; everyone else reads it.
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace game {

template <class T>
class StaticInstance : public eng::Component {
    static inline eng::Ref<T> instance_;

public:
    static inline const eng::Ref<T>& Instance = instance_;

    // On creation: this object becomes the instance.
    void onCreate() override { instance_.reset(static_cast<T*>(this)); }

    // At application quit: the instance is cleared and this object goes.
    void onQuit() override {
        instance_.reset();
        scene().destroy(&object());
    }

    void onDestroy() override {
        if (instance_ == static_cast<T*>(this)) instance_.reset();
    }

protected:
    bool isTheInstance() const { return instance_ == static_cast<const T*>(this); }
};

} // namespace game
