#pragma once
// A Singleton whose scene object survives scene loads, so the first object of
// class T stays the instance for the whole process.
#include "game/util/Singleton.h"

namespace game {

template <class T>
class PersistentSingleton : public Singleton<T> {
public:
    void onCreate() override {
        Singleton<T>::onCreate();
        // A duplicate is already marked for destruction; keeping it changes nothing.
        this->object().keepAcrossLoads();
    }
};

} // namespace game
