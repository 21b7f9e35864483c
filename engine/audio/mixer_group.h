#pragma once
// One group of the mixer tree. Sources routed to a group are scaled by its level
// and by the level of every ancestor. Groups live as long as their mixer, so a
// plain pointer is a safe handle; levels are read and written through the Mixer.
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

class MixerGroup {
public:
    MixerGroup(const MixerGroup&) = delete;
    MixerGroup& operator=(const MixerGroup&) = delete;

    const std::string& name() const { return name_; }
    // Names from the root down, joined by '/': "Master/Effects".
    const std::string& path() const { return path_; }
    const MixerGroup* parent() const { return parent_; }
    const std::vector<MixerGroup*>& children() const { return children_; }

private:
    friend class Mixer;
    MixerGroup(std::string name, MixerGroup* parent, size_t index);

    std::string name_;
    std::string path_;
    MixerGroup* parent_;
    std::vector<MixerGroup*> children_;
    size_t index_; // position in the mixer's group table; parents come first
    float volumeDb_ = 0.0f; // guarded by the mixer's lock
};

} // namespace eng
