/*
 * Gives tests a component that appends "label.event" lines to one process-wide list as its
 * callbacks run, plus helpers that count a line or find its position. The list outlives each scene
 * and test, so a test that relies on counts has to clear it first.
 */
#pragma once
// A component that writes every callback it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace testing_support {

// The static local of an inline function is one object for the whole program, so the test files
// that include this share a single list.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Recorder : public eng::Component {
public:
    std::string label = "r";
    int count = 0;
    eng::Ref<eng::SceneObject> other;
    eng::Ref<Recorder> peer;

    void describe(eng::FieldVisitor& v) override {
        v("label", label);
        v("count", count);
        v("other", other);
        v("peer", peer);
        v.handler("poke", this, &Recorder::poke);
        v.handler("add", this, &Recorder::add);
    }
    void poke() { journal().push_back(label + ".poke"); }
    // Writes no journal line; a test sees the call through count, which goes from 0 to 5 after
    // add(5).
    void add(int n) { count += n; }

    void onCreate() override { journal().push_back(label + ".create"); }
    void onEnable() override { journal().push_back(label + ".enable"); }
    void onStart() override { journal().push_back(label + ".start"); }
    void onPhysicsStep() override { journal().push_back(label + ".physics"); }
    void onFrame() override { journal().push_back(label + ".frame"); }
    void onDisable() override { journal().push_back(label + ".disable"); }
    void onDestroy() override { journal().push_back(label + ".destroy"); }
};

inline int countOf(const std::string& line) {
    int n = 0;
    for (auto& l : journal()) n += (l == line);
    return n;
}

// Gives the first match. The -1 for an absent line sorts before any real position, so check that
// both lines exist before comparing two positions.
inline long indexOf(const std::string& line) {
    auto& j = journal();
    for (size_t i = 0; i < j.size(); ++i)
        if (j[i] == line) return static_cast<long>(i);
    return -1;
}

} // namespace testing_support
