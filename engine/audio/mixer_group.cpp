/*
 * Sets a group's name, path and place in the tree at construction.
 */
#include "engine/audio/mixer_group.h"

namespace eng {

// path_ is built from name_, so name_ must stay declared before it.
MixerGroup::MixerGroup(std::string name, MixerGroup* parent, size_t index)
    : name_(std::move(name)), path_(parent ? parent->path_ + "/" + name_ : name_), parent_(parent), index_(index) {}

} // namespace eng
