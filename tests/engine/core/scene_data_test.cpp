#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_template.h"
#include "recorder.h"

using namespace eng;
using nlohmann::json;
using testing_support::countOf;
using testing_support::journal;
using testing_support::Recorder;

namespace {

class SceneData : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        ComponentRegistry::instance().add<Recorder>("Recorder");
    }
    Scene scene;
    std::vector<LoadError> errors;
};

TEST_F(SceneData, ThreeMistakesAreThreeErrorsAndTheSceneDoesNotStart) {
    json doc = json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "NoSuchThing"}]},
        {"name": "B", "components": [{"type": "Recorder", "cont": 3}]},
        {"name": "C", "children": [{"name": "D", "components": [{"type": "Recorder", "count": "three"}]}]}
    ]})");
    LogCapture capture;
    EXPECT_FALSE(SceneLoader::loadSceneData(scene, doc, "scene.json", errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].text(), "scene.json: /A: unknown component type 'NoSuchThing'");
    EXPECT_EQ(errors[1].text(), "scene.json: /B (Recorder): unknown field 'cont'");
    EXPECT_EQ(errors[2].text(), "scene.json: /C/D (Recorder): field 'count' must be an integer, not a text");
    EXPECT_TRUE(capture.contains(LogLevel::Error, errors[1].text()));
    EXPECT_EQ(scene.objectCount(), 0u);
    scene.runFrame(0.02f);
    EXPECT_TRUE(journal().empty()) << "nothing of a refused scene comes to life";
}

TEST_F(SceneData, DanglingReferencesAreReported) {
    json doc = json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "other": "#nobody", "peer": "/Missing"}]}
    ]})");
    EXPECT_FALSE(SceneLoader::loadSceneData(scene, doc, "s.json", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].message, "dangling reference '#nobody'");
    EXPECT_EQ(errors[1].message, "dangling reference '/Missing'");
}

TEST_F(SceneData, ReferencesResolveByIdAndPathAndTakeTheComponentOfTheFieldsKind) {
    json doc = json::parse(R"({"objects": [
        {"name": "A", "id": "a", "components": [{"type": "Recorder", "label": "a", "other": "/B/C", "peer": "#c"}]},
        {"name": "B", "children": [{"name": "C", "id": "c", "tag": "Player", "position": [1, 2, 3],
                                    "components": [{"type": "Recorder", "label": "c", "count": 4}]}]}
    ]})");
    ASSERT_TRUE(SceneLoader::loadSceneData(scene, doc, "s.json", errors)) << (errors.empty() ? "" : errors[0].text());
    auto* a = scene.findByPath("/A")->getComponent<Recorder>();
    SceneObject* c = scene.findByPath("/B/C");
    EXPECT_EQ(a->other.get(), c);
    EXPECT_EQ(a->peer.get(), c->getComponent<Recorder>());
    EXPECT_EQ(a->peer->count, 4);
    EXPECT_EQ(c->tag(), "Player");
    EXPECT_FLOAT_EQ(c->position().z, 3.0f);
}

// A component with a list of records and a handler list, like a sound list or a button.
struct Entry {
    std::string name;
    float volume = 1.0f;
    void describe(FieldVisitor& v) {
        v("name", name);
        v("volume", volume);
    }
};
class Lists : public Component {
public:
    std::vector<Entry> entries;
    std::vector<std::string> names;
    CallList onClick;
    TemplateRef spawnable;
    void describe(FieldVisitor& v) override {
        v("entries", entries);
        v("names", names);
        v("onClick", onClick);
        v("spawnable", spawnable);
    }
};

TEST_F(SceneData, ListsRecordsTemplatesAndBoundHandlers) {
    ComponentRegistry::instance().add<Lists>("Lists");
    TemplateLibrary::instance().add(
        "Pickup", json::parse(R"({"name": "Pickup", "components": [{"type": "Recorder", "label": "pickup"}]})"),
        "Pickup.json");
    json doc = json::parse(R"({"objects": [
        {"name": "T", "id": "t", "components": [{"type": "Recorder", "label": "t"}]},
        {"name": "L", "components": [{"type": "Lists",
            "entries": [{"name": "DrillRock", "volume": 0.5}, {"name": "Buy"}],
            "names": ["en", "pt-BR"],
            "spawnable": "Pickup",
            "onClick": [{"target": "#t", "handler": "poke"}, {"target": "#t", "component": "Recorder", "handler": "add", "arg": 5}]}]}
    ]})");
    ASSERT_TRUE(SceneLoader::loadSceneData(scene, doc, "s.json", errors)) << (errors.empty() ? "" : errors[0].text());
    auto* lists = scene.findByPath("/L")->getComponent<Lists>();
    ASSERT_EQ(lists->entries.size(), 2u);
    EXPECT_EQ(lists->entries[0].name, "DrillRock");
    EXPECT_FLOAT_EQ(lists->entries[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(lists->entries[1].volume, 1.0f) << "absent fields keep their defaults";
    EXPECT_EQ(lists->names, (std::vector<std::string>{"en", "pt-BR"}));
    ASSERT_TRUE(lists->spawnable);
    lists->onClick.invoke();
    EXPECT_EQ(countOf("t.poke"), 1);
    EXPECT_EQ(scene.findByPath("/T")->getComponent<Recorder>()->count, 5);
    SceneObject* spawned = scene.spawn(*lists->spawnable, nullptr, Vec3(0));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(countOf("pickup.create"), 1);
}

TEST_F(SceneData, AnObjectMayBeACopyOfATemplateWithItsOwnNameAndPose) {
    TemplateLibrary::instance().add("Piece", json::parse(R"({"name": "Piece", "tag": "Terrain",
        "components": [{"type": "Recorder", "count": 7}], "children": [{"name": "Inner"}]})"),
                                    "Piece.json");
    json doc = json::parse(R"({"objects": [
        {"template": "Piece", "name": "Upper", "position": [1, 2, 0], "children": [{"name": "Extra"}]},
        {"template": "Piece", "name": "Lower", "position": [1, -8, 0]},
        {"template": "Nope", "name": "Bad"}
    ]})");
    EXPECT_FALSE(SceneLoader::loadSceneData(scene, doc, "s.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), "s.json: /Bad: unknown template 'Nope'");
    errors.clear();
    doc["objects"].erase(2);
    ASSERT_TRUE(SceneLoader::loadSceneData(scene, doc, "s.json", errors));
    SceneObject* upper = scene.findByPath("/Upper");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->tag(), "Terrain");
    EXPECT_FLOAT_EQ(upper->position().y, 2.0f);
    EXPECT_EQ(upper->getComponent<Recorder>()->count, 7);
    EXPECT_NE(scene.findByPath("/Upper/Inner"), nullptr);
    EXPECT_NE(scene.findByPath("/Upper/Extra"), nullptr);
    EXPECT_EQ(scene.findByPath("/Lower/Extra"), nullptr);
}

TEST(JsonRecord, ReadsLikeSceneDataAndReportsEveryProblem) {
    struct Inner {
        int n = 0;
        void describe(FieldVisitor& v) { v("n", n); }
    };
    struct Outer {
        std::string name;
        std::vector<Inner> items;
        Ref<SceneObject> target;
        void describe(FieldVisitor& v) {
            v("name", name);
            v("items", items);
            v("target", target);
        }
    };
    Outer ok;
    std::string error;
    EXPECT_TRUE(readJsonRecord(json::parse(R"({"name": "a", "items": [{"n": 1}, {"n": 2}]})"), ok, error)) << error;
    EXPECT_EQ(ok.items.size(), 2u);
    EXPECT_EQ(ok.items[1].n, 2);

    Outer bad;
    EXPECT_FALSE(readJsonRecord(json::parse(R"({"nmae": "a", "items": [{"n": "x"}], "target": "#x"})"), bad, error));
    EXPECT_NE(error.find("unknown field 'nmae'"), std::string::npos) << error;
    EXPECT_NE(error.find("field 'items'[0]: field 'n' must be an integer, not a text"), std::string::npos) << error;
    EXPECT_NE(error.find("dangling reference '#x'"), std::string::npos) << error;
}

TEST_F(SceneData, AnUnknownHandlerIsALoadError) {
    json doc = json::parse(R"({"objects": [
        {"name": "T", "id": "t", "components": [{"type": "Recorder"}]},
        {"name": "L", "components": [{"type": "Lists", "onClick": [{"target": "#t", "handler": "pressPlay"}]}]}
    ]})");
    ComponentRegistry::instance().add<Lists>("Lists");
    EXPECT_FALSE(SceneLoader::loadSceneData(scene, doc, "s.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "unknown handler 'pressPlay' on '#t'");
}

TEST_F(SceneData, BrokenJsonFileIsReportedNotCrashed) {
    EXPECT_FALSE(SceneLoader::loadSceneFile(scene, "/nonexistent/scene.json", errors));
    ASSERT_EQ(errors.size(), 1u);
}

// --- reload ---

TEST_F(SceneData, ReloadKeepsObjectsMarkedToSurviveAndRebuildsTheRest) {
    json doc = json::parse(R"({"objects": [
        {"name": "Keeper", "keepAcrossLoads": true, "components": [{"type": "Recorder", "label": "keeper"}]},
        {"name": "Level", "components": [{"type": "Recorder", "label": "level"}]}
    ]})");
    int builds = 0;
    scene.setSceneBuilder([&](Scene& s, int index) {
        EXPECT_EQ(index, 0);
        ++builds;
        std::vector<LoadError> e;
        json d = builds == 1
            ? doc
            : json::parse(
                  R"({"objects": [{"name": "Level", "components": [{"type": "Recorder", "label": "level"}]}]})");
        return SceneLoader::loadSceneData(s, d, "s.json", e);
    });
    ASSERT_TRUE(scene.loadNow(0));
    Ref<SceneObject> keeper(scene.findByPath("/Keeper"));
    Ref<SceneObject> level(scene.findByPath("/Level"));
    scene.runFrame(0.02f);
    scene.requestLoad(0);
    EXPECT_TRUE(level) << "a load takes effect at the end of the frame";
    scene.runFrame(0.02f);
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(level);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(countOf("level.destroy"), 1);
    EXPECT_EQ(countOf("keeper.destroy"), 0);
    EXPECT_EQ(countOf("level.create"), 2);
    EXPECT_NE(scene.findByPath("/Level"), nullptr);
}

} // namespace
