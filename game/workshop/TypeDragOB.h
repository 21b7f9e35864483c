#pragma once
// Which part kind a shop card's draggable part carries (the propeller card has
// typeFuel), and that kind's tool number for the drop previews.
#include "engine/core/scene_object.h"

namespace game {

class TypeDragOB : public eng::Component {
public:
    bool typeDrill = false;
    bool typeGrinder = false;
    bool typeFuel = false;
    bool typeMagnet = false;
    int numberDrag = 0;

    void describe(eng::FieldVisitor& v) override {
        v("typeDrill", typeDrill);
        v("typeGrinder", typeGrinder);
        v("typeFuel", typeFuel);
        v("typeMagnet", typeMagnet);
        v("numberDrag", numberDrag);
    }
};

} // namespace game
