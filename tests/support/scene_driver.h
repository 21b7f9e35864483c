#pragma once
// The scene driver (app/drive/SceneDriver.h) as tests use it: whatever it cannot
// do (nothing of that name, no such scene, game data with problems) fails the
// running test instead of only reaching the error log.
#include <gtest/gtest.h>

#include "app/drive/SceneDriver.h"

namespace drive {

inline const bool kProblemsFailTheTest = [] {
    setProblemHandler([](const std::string& text) { ADD_FAILURE() << text; });
    return true;
}();

} // namespace drive
