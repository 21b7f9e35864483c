#pragma once
// One live object of class T at a time: a second one created while the first
// lives destroys its own scene object and leaves `Instance` naming the first.
// The class derived from it checks isTheInstance() after this rule and does
// nothing further when it is the duplicate.
#include "game/util/StaticInstance.h"

namespace game {

template <class T>
class Singleton : public StaticInstance<T> {
public:
    void onCreate() override {
        if (StaticInstance<T>::Instance) {
            this->scene().destroy(&this->object());
            return;
        }
        StaticInstance<T>::onCreate();
    }
};

} // namespace game
