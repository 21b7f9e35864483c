#pragma once
// Registers the workshop's pictures as texture generators:
//   {"generator": "part", "part": "Drill", "level": 0..4, "super": false, "ghost": false}
//   {"generator": "tutorial_hand"}, {"generator": "tutorial_arrow"},
//   {"generator": "machine_body"}, {"generator": "part_socket", "propeller": false},
//   {"generator": "workshop_backdrop"}, {"generator": "max_star"}
namespace game {
void registerWorkshopArt();
}
