/*
 * Feeds small JSON documents to the scene loader, the template library, the record reader and the
 * asset definitions, then checks either the objects that result or the exact error texts.
 * Component types and templates live in process-wide registries and must be added before the load
 * that names them. Refused data has to leave the scene empty and still report its problems with
 * file and object path. Small components declared here supply the field kinds under test, while
 * the shared recorder's journal shows which callbacks ran. The last test reloads a running scene
 * and checks what survives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/assets.h"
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

// Base for the tests that load into a scene. The journal and the component registry belong to the
// process, not to the fixture, so SetUp empties the first and registers Recorder again before each
// test.
class SceneData : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        ComponentRegistry::instance().add<Recorder>("Recorder");
    }
    Scene scene;
    // A test that loads more than once clears this between loads, so that the counts and indexes
    // it checks belong to the latest load.
    std::vector<LoadError> errors;
};

TEST_F(SceneData, ThreeMistakesAreThreeErrorsAndTheSceneDoesNotStart) {
    // The mistakes sit in three different objects, one of them a child: an unknown type, the
    // misspelt field "cont", and a text where an integer belongs. One load has to collect all
    // three instead of stopping at the first.
    json doc = json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "NoSuchThing"}]},
        {"name": "B", "components": [{"type": "Recorder", "cont": 3}]},
        {"name": "C", "children": [{"name": "D", "components": [{"type": "Recorder", "count": "three"}]}]}
    ]})");
    // Must exist before the load, because the test also expects the errors as log lines at error
    // level.
    LogCapture capture;
    EXPECT_FALSE(SceneLoader::loadSceneData(scene, doc, "scene.json", errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].text(), "scene.json: /A: unknown component type 'NoSuchThing'");
    EXPECT_EQ(errors[1].text(), "scene.json: /B (Recorder): unknown field 'cont'");
    EXPECT_EQ(errors[2].text(), "scene.json: /C/D (Recorder): field 'count' must be an integer, not a text");
    EXPECT_TRUE(capture.contains(LogLevel::Error, errors[1].text()));
    EXPECT_EQ(scene.objectCount(), 0u);
    // Runs a frame after the refusal so that a callback merely postponed to the next frame would
    // show up in the journal too.
    scene.runFrame(0.02f);
    EXPECT_TRUE(journal().empty()) << "nothing of a refused scene comes to life";
}

TEST_F(SceneData, DanglingReferencesAreReported) {
    // One reference goes by id ("#nobody") and one by path ("/Missing"), so both ways of looking
    // up an object are seen to fail with an error of their own.
    json doc = json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "other": "#nobody", "peer": "/Missing"}]}
    ]})");
    EXPECT_FALSE(SceneLoader::loadSceneData(scene, doc, "s.json", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].message, "dangling reference '#nobody'");
    EXPECT_EQ(errors[1].message, "dangling reference '/Missing'");
}

TEST_F(SceneData, ReferencesResolveByIdAndPathAndTakeTheComponentOfTheFieldsKind) {
    // A stands first but refers to C, which comes later in the document, so references can only be
    // resolved once the objects after them are known.
    json doc = json::parse(R"({"objects": [
        {"name": "A", "id": "a", "components": [{"type": "Recorder", "label": "a", "other": "/B/C", "peer": "#c"}]},
        {"name": "B", "children": [{"name": "C", "id": "c", "tag": "Player", "position": [1, 2, 3],
                                    "components": [{"type": "Recorder", "label": "c", "count": 4}]}]}
    ]})");
    ASSERT_TRUE(SceneLoader::loadSceneData(scene, doc, "s.json", errors)) << (errors.empty() ? "" : errors[0].text());
    auto* a = scene.findByPath("/A")->getComponent<Recorder>();
    SceneObject* c = scene.findByPath("/B/C");
    EXPECT_EQ(a->other.get(), c);
    // "#c" names an object, but peer is a Ref to a Recorder, so it ends up holding that object's
    // Recorder. The field other, a Ref to a SceneObject, holds the object itself.
    EXPECT_EQ(a->peer.get(), c->getComponent<Recorder>());
    EXPECT_EQ(a->peer->count, 4);
    EXPECT_EQ(c->tag(), "Player");
    // The parent B gives no position of its own, so C's world z equals the 3 written for it.
    EXPECT_FLOAT_EQ(c->position().z, 3.0f);
}

// A component with a list of records and a handler list, like a sound list or a button.
struct Entry {
    std::string name;
    float volume = 1.0f;
    // A record in a list derives from nothing; this describe() is enough for the visitor to read
    // it as part of the field "entries" in Lists.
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
    // The scene below names "Pickup" in "spawnable", so the template has to be in the library
    // before the load. This fixture has no TearDown, so the entry stays for later tests in the
    // same process.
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
    // The failure message is guarded because a load could fail with an empty error list, and
    // errors[0] would then be out of range.
    ASSERT_TRUE(SceneLoader::loadSceneData(scene, doc, "s.json", errors)) << (errors.empty() ? "" : errors[0].text());
    auto* lists = scene.findByPath("/L")->getComponent<Lists>();
    ASSERT_EQ(lists->entries.size(), 2u);
    EXPECT_EQ(lists->entries[0].name, "DrillRock");
    EXPECT_FLOAT_EQ(lists->entries[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(lists->entries[1].volume, 1.0f) << "absent fields keep their defaults";
    EXPECT_EQ(lists->names, (std::vector<std::string>{"en", "pt-BR"}));
    ASSERT_TRUE(lists->spawnable);
    // The first entry gives no component and still reaches poke on T. The second names Recorder
    // and passes 5, so T's count goes from its default 0 to 5.
    lists->onClick.invoke();
    EXPECT_EQ(countOf("t.poke"), 1);
    EXPECT_EQ(scene.findByPath("/T")->getComponent<Recorder>()->count, 5);
    // Spawning makes a new object from the template, and its onCreate has run by the time the call
    // returns: the journal is checked without running a frame.
    SceneObject* spawned = scene.spawn(*lists->spawnable, nullptr, Vec3(0));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(countOf("pickup.create"), 1);
}

TEST_F(SceneData, AnObjectMayBeACopyOfATemplateWithItsOwnNameAndPose) {
    TemplateLibrary::instance().add("Piece", json::parse(R"({"name": "Piece", "tag": "Terrain",
        "components": [{"type": "Recorder", "count": 7}], "children": [{"name": "Inner"}]})"),
                                    "Piece.json");
    // Two objects copy "Piece" with their own name and position, and the third names a template
    // the library does not hold. That one mistake refuses the whole scene, the two good copies
    // included.
    json doc = json::parse(R"({"objects": [
        {"template": "Piece", "name": "Upper", "position": [1, 2, 0], "children": [{"name": "Extra"}]},
        {"template": "Piece", "name": "Lower", "position": [1, -8, 0]},
        {"template": "Nope", "name": "Bad"}
    ]})");
    EXPECT_FALSE(SceneLoader::loadSceneData(scene, doc, "s.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), "s.json: /Bad: unknown template 'Nope'");
    errors.clear();
    // Index 2 is the third object, "Bad". The same document without it must load into the same
    // scene, which works because the refused attempt left nothing behind.
    doc["objects"].erase(2);
    ASSERT_TRUE(SceneLoader::loadSceneData(scene, doc, "s.json", errors));
    SceneObject* upper = scene.findByPath("/Upper");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->tag(), "Terrain");
    EXPECT_FLOAT_EQ(upper->position().y, 2.0f);
    // The 7 and the child Inner come from the template, while Extra comes from the scene data.
    // Lower having no Extra shows that children added to one copy do not leak into the template or
    // its other copies.
    EXPECT_EQ(upper->getComponent<Recorder>()->count, 7);
    EXPECT_NE(scene.findByPath("/Upper/Inner"), nullptr);
    EXPECT_NE(scene.findByPath("/Upper/Extra"), nullptr);
    EXPECT_EQ(scene.findByPath("/Lower/Extra"), nullptr);
}

// Uses the same describe() convention for plain structs, with no scene and no component registry
// involved.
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
    // "target" is absent here and that is no error: a missing field leaves the member as it was.
    EXPECT_TRUE(readJsonRecord(json::parse(R"({"name": "a", "items": [{"n": 1}, {"n": 2}]})"), ok, error)) << error;
    EXPECT_EQ(ok.items.size(), 2u);
    EXPECT_EQ(ok.items[1].n, 2);

    Outer bad;
    // Three mistakes at once: a misspelt key, a text for an integer inside a list element, and a
    // reference with no scene to find it in. They come back joined in one string, so the checks
    // search for parts of it instead of comparing the whole.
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
    // Parsing the document above needs no component types; the load does. Without this
    // registration "Lists" could be reported as an unknown type in place of the handler.
    ComponentRegistry::instance().add<Lists>("Lists");
    EXPECT_FALSE(SceneLoader::loadSceneData(scene, doc, "s.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "unknown handler 'pressPlay' on '#t'");
}

TEST_F(SceneData, BrokenJsonFileIsReportedNotCrashed) {
    // The path does not exist, so this covers a file that cannot be opened. The load has to return
    // false with one error and not throw.
    EXPECT_FALSE(SceneLoader::loadSceneFile(scene, "/nonexistent/scene.json", errors));
    ASSERT_EQ(errors.size(), 1u);
}

// --- data that must not crash start-up ---

// Numbers of every kind a component reads, some of them limited like counts are.
class Numbers : public Component {
public:
    float speed = 0.0f;
    Vec2 offset{0.0f};
    Vec4 tint{1.0f};
    int whole = 0;
    int bodies = 0;
    float rate = 0.0f;
    std::vector<float> values;
    void describe(FieldVisitor& v) override {
        v("speed", speed);
        v("offset", offset);
        v("tint", tint);
        // Has no bounds of its own, so the range of int is its limit. The two fields below pass a
        // lowest and a highest value, both of which are allowed: 100 and 10 load, -1 and
        // 2147483647 are refused for bodies.
        v("whole", whole);
        v("bodies", bodies, 0, 100);
        v("rate", rate, 0.0f, 10.0f);
        v("values", values);
        // Takes a float, so a handler argument of 1e300 cannot be passed to it and must be refused
        // when the scene loads.
        v.handler("scale", this, &Numbers::scale);
    }
    void scale(float f) { speed *= f; }
};

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Objects nested `levels` deep, each named N.
std::string nestedObjects(int levels) {
    // For 2 levels this gives {"objects": [{"name": "N", "children": [{"name": "N", "children":
    // []}]}]}. Each object adds two levels of JSON, its braces and its list, on top of the two
    // outer ones. So 65 objects are 132 levels of JSON, below the JSON limit of 256 but past the
    // object limit of 64.
    return R"({"objects": [)" + repeated(R"({"name": "N", "children": [)", levels) + repeated("]}", levels) + "]}";
}

// Pastes the fields as raw JSON after the type, so the caller passes pairs such as "speed": 1
// without braces around them. The tail closes the component, its list, the object, the object list
// and the document, in that order.
std::string withComponent(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Numbers", )" + fields + "}]}]}";
}

// Adds templates that include themselves directly, as their own root, or through each other, next
// to the harmless chain from BigGem to Gem. It also gives the test a folder for data files.
class SceneDataLimits : public SceneData {
protected:
    void SetUp() override {
        // This override replaces the base version, so it has to be called by hand. Without it the
        // journal would keep old lines and Recorder, which Gem uses, might not be registered.
        SceneData::SetUp();
        ComponentRegistry::instance().add<Numbers>("Numbers");
        auto& library = TemplateLibrary::instance();
        library.add("Loop", json::parse(R"({"name": "Loop", "children": [{"template": "Loop"}]})"), "Loop.json");
        library.add("Self", json::parse(R"({"template": "Self", "name": "Self"})"), "Self.json");
        library.add("Ping", json::parse(R"({"name": "Ping", "children": [{"template": "Pong"}]})"), "Ping.json");
        library.add("Pong", json::parse(R"({"name": "Pong", "children": [{"template": "Ping"}]})"), "Pong.json");
        library.add("Gem", json::parse(R"({"name": "Gem", "components": [{"type": "Recorder"}]})"), "Gem.json");
        library.add("BigGem", json::parse(R"({"template": "Gem", "name": "BigGem", "scale": [2, 2, 2]})"),
                    "BigGem.json");
        // One folder per test and process: ctest runs the tests side by side.
        folder = std::filesystem::path(::testing::TempDir()) /
            (std::string("scene-data-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
             std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The library outlives the test, so the looping templates would otherwise still be there
        // for the next test in the same process.
        TemplateLibrary::instance().clear();
        std::filesystem::remove_all(folder);
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = (folder / name).string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is handed to a reader. An existing file of that name is
        // overwritten.
        std::ofstream(path) << text;
        return path;
    }
    // Builds the failure messages: one indented line for each error, or an empty string for an
    // empty list.
    static std::string allTexts(const std::vector<LoadError>& list) {
        std::string out;
        for (const LoadError& e : list) out += "\n  " + e.text();
        return out;
    }
    std::filesystem::path folder;
};

TEST_F(SceneDataLimits, DataThatWouldCrashOrHangStartUpIsALoadErrorWithFileAndPath) {
    struct Case {
        const char* what;
        std::string scene;
        std::string expected; // object path and message, after "<file>: "
    };
    // The numbers lie just past or far past a limit: the largest float is about 3.4028e38, so
    // -3.5e38 does not fit, and 2147483648 is one more than the largest int. Values such as 1e308
    // fit a double, so they survive parsing and have to be caught on the way to a float. The Ping
    // case gives no name, so its path starts with the template's own.
    const Case cases[] = {
        {"a template that includes itself", R"({"objects": [{"template": "Loop", "name": "L"}]})",
         "/L/Loop: template 'Loop' includes itself (Loop -> Loop)"},
        {"a template whose root is a copy of itself", R"({"objects": [{"template": "Self", "name": "S"}]})",
         "/S: template 'Self' includes itself (Self -> Self)"},
        {"two templates that include each other", R"({"objects": [{"template": "Ping"}]})",
         "/Ping/Pong/Ping: template 'Ping' includes itself (Ping -> Pong -> Ping)"},
        {"10,000 levels of children", nestedObjects(10000), "/: nested deeper than 256 levels"},
        {"10,000 levels of JSON laid over a template's copy",
         R"({"objects": [{"template": "Gem", "name": "G", "tag": )" + repeated("[", 10000) + repeated("]", 10000) +
             "}]}",
         "/: nested deeper than 256 levels"},
        {"objects nested past the object limit", nestedObjects(65),
         repeated("/N", 65) + ": objects nested deeper than 64 levels"},
        {"a position infinite as a float", R"({"objects": [{"name": "A", "position": [1e308, 0, 0]}]})",
         "/A: 'position'[0] must be a finite 32-bit number, not 1e+308"},
        {"a scale just past the float range", R"({"objects": [{"name": "A", "scale": [1, 1, -3.5e38]}]})",
         "/A: 'scale'[2] must be a finite 32-bit number, not -3.5e+38"},
        {"a number field infinite as a float", withComponent(R"("speed": 1e39)"),
         "/A (Numbers): field 'speed' must be a finite 32-bit number, not 1e+39"},
        {"a vector element infinite as a float", withComponent(R"("offset": [0, -1e300])"),
         "/A (Numbers): field 'offset'[1] must be a finite 32-bit number, not -1e+300"},
        {"a colour channel infinite as a float", withComponent(R"("tint": [1, 1, 1, 1e40])"),
         "/A (Numbers): field 'tint'[3] must be a finite 32-bit number, not 1e+40"},
        {"a list element infinite as a float", withComponent(R"("values": [1, 1e300])"),
         "/A (Numbers) field 'values'[1]: field 'values' must be a finite 32-bit number, not 1e+300"},
        {"a count without a bound", withComponent(R"("bodies": 2147483647)"),
         "/A (Numbers): field 'bodies' must be from 0 to 100, not 2147483647"},
        {"a negative count", withComponent(R"("bodies": -1)"),
         "/A (Numbers): field 'bodies' must be from 0 to 100, not -1"},
        {"a rate without a bound", withComponent(R"("rate": 1e30)"),
         "/A (Numbers): field 'rate' must be from 0 to 10, not 1e+30"},
        {"an integer too big for an int", withComponent(R"("whole": 3000000000)"),
         "/A (Numbers): field 'whole' must be an integer from -2147483648 to 2147483647, not 3000000000"},
        {"an integer one past the int range", withComponent(R"("whole": 2147483648)"),
         "/A (Numbers): field 'whole' must be an integer from -2147483648 to 2147483647, not 2147483648"},
        {"an integer too small for an int", withComponent(R"("whole": -2147483649)"),
         "/A (Numbers): field 'whole' must be an integer from -2147483648 to 2147483647, not -2147483649"},
        {"a handler argument infinite as a float",
         R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Numbers"}, {"type": "Lists",
             "onClick": [{"target": "#a", "handler": "scale", "arg": 1e300}]}]}]})",
         "/A (Lists) field 'onClick'[0]: 'arg' 1e+300 does not fit handler 'scale'"},
        {"a handler argument too big for an int",
         R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Recorder"}, {"type": "Lists",
             "onClick": [{"target": "#a", "handler": "add", "arg": 3000000000}]}]}]})",
         "/A (Lists) field 'onClick'[0]: 'arg' 3000000000 does not fit handler 'add'"},
    };
    // The fixture registers Recorder and Numbers; the two handler cases also need Lists.
    ComponentRegistry::instance().add<Lists>("Lists");
    for (const Case& c : cases) {
        std::string path = write("scene.json", c.scene);
        errors.clear();
        LogCapture quiet;
        EXPECT_FALSE(SceneLoader::loadSceneFile(scene, path, errors)) << c.what;
        const std::string expected = path + ": " + c.expected;
        // Looks for the expected text among all errors because one mistake may bring others with
        // it. The match itself is exact, including file and object path.
        bool found =
            std::any_of(errors.begin(), errors.end(), [&](const LoadError& e) { return e.text() == expected; });
        EXPECT_TRUE(found) << c.what << ": expected " << expected << "\ngot:" << allTexts(errors);
        // All cases share one scene, so a leftover object would also spoil the cases that follow.
        EXPECT_EQ(scene.objectCount(), 0u) << c.what << ": nothing of a refused scene stays";
    }
}

TEST_F(SceneDataLimits, ValuesAtTheLimitsStillLoad) {
    // Mirrors the refused cases from the permitted side: 3.4e38 is just below the largest float,
    // bodies and rate sit on their upper bounds, and the objects named N go exactly 64 deep. The
    // value 1e-45 is tiny but finite, so it has to pass as well.
    const std::string text = R"({"objects": [
        {"name": "A", "position": [3.4e38, -3.4e38, 0], "components": [{"type": "Numbers",
            "speed": -3.4e38, "whole": -2147483648, "bodies": 100, "rate": 10, "values": [0, 1e-45]}]},
        {"template": "BigGem", "name": "One"}, {"template": "BigGem", "name": "Two"},
        {"template": "Gem", "children": [{"template": "Gem"}]},
        )" +
        repeated(R"({"name": "N", "children": [)", 64) + repeated("]}", 64) + "]}";
    std::string path = write("scene.json", text);
    ASSERT_TRUE(SceneLoader::loadSceneFile(scene, path, errors)) << allTexts(errors);
    auto* numbers = scene.findByPath("/A")->getComponent<Numbers>();
    EXPECT_FLOAT_EQ(numbers->speed, -3.4e38f);
    // 2147483648 does not fit an int, so the literal has a wider type and the comparison widens
    // whole without losing anything.
    EXPECT_EQ(numbers->whole, -2147483648);
    EXPECT_EQ(numbers->bodies, 100);
    EXPECT_FLOAT_EQ(scene.findByPath("/A")->position().x, 3.4e38f);
    EXPECT_FLOAT_EQ(scene.findByPath("/Two")->localScale().x, 2.0f) << "a template of a template is no cycle";
    // The inner Gem is a child written in the scene data, not in the template, so expanding Gem
    // does not lead back to Gem.
    EXPECT_NE(scene.findByPath("/Gem/Gem"), nullptr) << "a copy may hold another copy of its template";
    EXPECT_NE(scene.findByPath(repeated("/N", 64)), nullptr);
}

TEST_F(SceneDataLimits, CheckingTheLibraryFindsCyclesInTheTemplateFiles) {
    std::vector<LoadError> found;
    // Checks the stored templates without loading a scene. The loop between Ping and Pong is
    // reported twice, once from each file it can start in, while Gem and BigGem give no error. The
    // order of the errors is left open.
    TemplateLibrary::instance().validate(found);
    std::vector<std::string> texts;
    for (const LoadError& e : found) texts.push_back(e.text());
    EXPECT_THAT(texts,
                ::testing::UnorderedElementsAre(
                    "Loop.json: /Loop/Loop: template 'Loop' includes itself (Loop -> Loop)",
                    "Ping.json: /Ping/Pong/Ping: template 'Ping' includes itself (Ping -> Pong -> Ping)",
                    "Pong.json: /Pong/Ping/Pong: template 'Pong' includes itself (Pong -> Ping -> Pong)",
                    "Self.json: /Self: template 'Self' includes itself (Self -> Self)"));
}

TEST_F(SceneDataLimits, DataFilesTooDeepOrBrokenAreReportedByFile) {
    // Drops the fixture's templates so that the lookups at the end can only find what came from
    // the folder.
    TemplateLibrary::instance().clear();
    std::filesystem::create_directories(folder / "templates");
    write("templates/Deep.json",
          R"({"name": "Deep", "children": )" + repeated("[", 10000) + repeated("]", 10000) + "}");
    write("templates/Broken.json", R"({"name": )");
    write("templates/List.json", "[]");
    write("templates/Fine.json", R"({"name": "Fine"})");
    std::vector<LoadError> found;
    TemplateLibrary::instance().loadFolder((folder / "templates").string(), found);
    // Three of the four files are bad, and the good one must still be loaded. The checks below
    // expect the errors in order of file name (Broken, Deep, List), which differs from the order
    // of writing.
    ASSERT_EQ(found.size(), 3u) << allTexts(found);
    const std::string dir = (folder / "templates").string() + "/";
    // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
    // rest of the message is the JSON parser's own wording. Column 10 follows from the text, which
    // ends after 9 characters.
    EXPECT_EQ(found[0].text().rfind(dir + "Broken.json: /: not valid JSON: parse error at line 1, column 10", 0), 0u)
        << found[0].text();
    EXPECT_EQ(found[1].text(), dir + "Deep.json: /: nested deeper than 256 levels");
    EXPECT_EQ(found[2].text(), dir + "List.json: /: a template file must hold one JSON object");
    EXPECT_NE(TemplateLibrary::instance().find("Fine"), nullptr);
    EXPECT_EQ(TemplateLibrary::instance().find("Deep"), nullptr);

    const std::string assets =
        write("assets.json", R"({"material": {"deep": )" + repeated("[", 10000) + repeated("]", 10000) + "}}");
    std::string error;
    // Definition files obey the same depth limit as scenes and templates. The refused file must
    // not leave a "deep" material behind.
    EXPECT_FALSE(Assets::instance().addDefinitionFile(assets, error));
    EXPECT_EQ(error, assets + ": nested deeper than 256 levels");
    EXPECT_FALSE(Assets::instance().hasDefinition("material", "deep"));
}

// --- reload ---

TEST_F(SceneData, ReloadKeepsObjectsMarkedToSurviveAndRebuildsTheRest) {
    json doc = json::parse(R"({"objects": [
        {"name": "Keeper", "keepAcrossLoads": true, "components": [{"type": "Recorder", "label": "keeper"}]},
        {"name": "Level", "components": [{"type": "Recorder", "label": "level"}]}
    ]})");
    int builds = 0;
    // The builder captures locals of this test by reference, so it may run only while the test
    // body is active.
    scene.setSceneBuilder([&](Scene& s, int index) {
        EXPECT_EQ(index, 0);
        ++builds;
        std::vector<LoadError> e;
        // Only the first build contains Keeper. If the second did too, finding Keeper after the
        // reload would not show whether it survived or was built again.
        json d = builds == 1
            ? doc
            : json::parse(
                  R"({"objects": [{"name": "Level", "components": [{"type": "Recorder", "label": "level"}]}]})");
        return SceneLoader::loadSceneData(s, d, "s.json", e);
    });
    ASSERT_TRUE(scene.loadNow(0));
    // Held through Ref, which turns false once its object is destroyed. A raw pointer to Level
    // would dangle after the reload and could not be tested.
    Ref<SceneObject> keeper(scene.findByPath("/Keeper"));
    Ref<SceneObject> level(scene.findByPath("/Level"));
    scene.runFrame(0.02f);
    scene.requestLoad(0);
    EXPECT_TRUE(level) << "a load takes effect at the end of the frame";
    // The load requested above happens at the end of this frame: Level is destroyed and built
    // anew, which explains one destroy line and two create lines, while Keeper stays untouched.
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
