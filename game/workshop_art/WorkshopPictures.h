#pragma once
// The workshop's other pictures, made in code: the tutorial's pointing hand and
// its arrow, the machine's body and the socket drawn where a part can be mounted.
#include "engine/render/image.h"

namespace game::art {

// A gloved hand pointing up with its index finger (the fingertip is the top centre).
eng::Image makeHandImage(int size = 192);
// A fat arrow pointing down.
eng::Image makeArrowImage(int size = 192);
// The drilling machine seen from the front: a rounded yellow hull with a cab window.
eng::Image makeMachineImage(int size = 256);
// A round mounting plate; the propeller sockets are blue, the others orange.
eng::Image makeSocketImage(bool propeller, int size = 128);
// The workshop wall behind the machine: a bright sky-blue gradient with soft light spots.
eng::Image makeWorkshopBackdrop(int width = 256, int height = 256);
// A gold star, shown in the upgrade panel once a part type is at its top level.
eng::Image makeStarImage(int size = 128);

} // namespace game::art
