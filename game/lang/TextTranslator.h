#pragma once
// Puts the translation of its key into the label of its own object, once, on start.
#include <string>

#include "engine/core/scene_object.h"

namespace game {

class TextTranslator : public eng::Component {
public:
    std::string key;
    void describe(eng::FieldVisitor& v) override { v("key", key); }
    void onStart() override;
};

// The same for a rich-text label: the translation may carry markup.
class RichLabelTranslator : public eng::Component {
public:
    std::string key;
    void describe(eng::FieldVisitor& v) override { v("key", key); }
    void onStart() override;
};

} // namespace game
