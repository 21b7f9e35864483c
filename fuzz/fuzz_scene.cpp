// Scene data: a scene, asset definitions and templates, as a player could write them,
// must load or be refused with errors, never crash, hang or leak. The input is sections
// separated by NUL bytes (JSON text holds none):
//   scene \0 asset definitions \0 template name \0 template \0 template name \0 template ...
// A probe component with a field of every kind stands in for the game's components.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/json_input.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_template.h"

namespace {

struct ProbeEntry {
    std::string name;
    float volume = 1.0f;
    int weight = 0;
    eng::Vec2 at{0.0f};
    void describe(eng::FieldVisitor& v) {
        v("name", name);
        v("volume", volume);
        v("weight", weight, -1000, 1000);
        v("at", at);
    }
};

struct ProbeLook {
    ProbeEntry entry;
    eng::Vec4 tint{1.0f};
    void describe(eng::FieldVisitor& v) {
        v("entry", entry);
        v("tint", tint);
    }
};

} // namespace

template <>
struct eng::AssetTraits<ProbeLook> {
    // Must equal the kind name given to registerKind in setUpOnce, which supplies the reader for
    // this type.
    static constexpr const char* kind = "probe";
};

namespace {

class Probe : public eng::Component {
public:
    bool flag = false;
    int number = 0;
    int count = 0;
    float speed = 0.0f;
    float rate = 0.0f;
    std::string label;
    eng::Vec2 offset{0.0f};
    eng::Vec3 direction{0.0f};
    eng::Vec4 tint{1.0f};
    eng::Ref<eng::SceneObject> other;
    eng::Ref<Probe> peer;
    eng::TemplateRef spawnable;
    eng::AssetRef<ProbeLook> look;
    std::vector<ProbeEntry> entries;
    std::vector<int> numbers;
    std::vector<std::vector<float>> grid;
    ProbeEntry main;
    eng::CallList onStartCalls;

    void describe(eng::FieldVisitor& v) override {
        v("flag", flag);
        v("number", number);
        // number and speed are unbounded while count and rate carry limits, so both the plain and
        // the ranged form of int and float are exercised.
        v("count", count, 0, 100);
        v("speed", speed);
        v("rate", rate, 0.0f, 10.0f);
        v("label", label);
        v("offset", offset);
        v("direction", direction);
        v("tint", tint);
        v("other", other);
        v("peer", peer);
        v("spawnable", spawnable);
        v("look", look);
        v("entries", entries);
        v("numbers", numbers);
        v("grid", grid);
        v("main", main);
        v("onStart", onStartCalls);
        // The handlers differ in their argument: none, int, float, string and bool.
        v.handler("poke", this, &Probe::poke);
        v.handler("add", this, &Probe::add);
        v.handler("scale", this, &Probe::scale);
        v.handler("say", this, &Probe::say);
        v.handler("toggle", this, &Probe::toggle);
    }
    void poke() { ++pokes_; }
    // Added as unsigned because the data can choose the values and signed overflow is undefined;
    // 2147483647 plus 1 wraps to -2147483648.
    void add(int n) { number = static_cast<int>(static_cast<unsigned>(number) + static_cast<unsigned>(n)); }
    void scale(float f) { speed *= f; }
    void say(std::string text) { label = std::move(text); }
    void toggle(bool b) { flag = b; }

    void onStart() override {
        onStartCalls.invoke();
        // One copy per probe, and copies do not copy again: the tree stays finite.
        if (spawnable && !object().parent()) scene().spawn(*spawnable, &object(), eng::Vec3(0.0f));
    }

private:
    int pokes_ = 0;
};

// Cuts at NUL bytes and treats the end of the input as one more cut, so n NULs give n + 1
// sections, empty ones included. Empty input gives one empty section, which is why sections[0] can
// be read without a check. The views point into the input and are valid only as long as it is.
std::vector<std::string_view> splitSections(std::string_view input) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i <= input.size(); ++i) {
        if (i == input.size() || input[i] == '\0') {
            sections.push_back(input.substr(start, i - start));
            start = i + 1;
        }
    }
    return sections;
}

// Process-wide setup, run once through the static in the entry point; the return value exists to
// initialise that static.
bool setUpOnce() {
    eng::setLogToStderr(false);
    eng::ComponentRegistry::instance().add<Probe>("Probe");
    eng::Assets::instance().registerKind(
        "probe", [](const std::string&, const nlohmann::json& definition, std::string& error) {
            auto look = std::make_shared<ProbeLook>();
            // The void pointer still carries ProbeLook's deleter, so the look is destroyed as its
            // real type; null stands for a refused definition.
            return eng::readJsonRecord(definition, *look, error) ? std::shared_ptr<void>(look) : nullptr;
        });
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUpOnce();
    (void)ready;
    const auto sections = splitSections(std::string_view(reinterpret_cast<const char*>(data), size));

    auto& assets = eng::Assets::instance();
    auto& templates = eng::TemplateLibrary::instance();
    // Both libraries outlive a single input, so what the previous one left must go, or the result
    // would not depend on this input alone.
    assets.clear();
    templates.clear();
    std::string error;
    if (sections.size() > 1) {
        nlohmann::json definitions;
        if (eng::parseJson(sections[1], definitions, error)) assets.addDefinitions(definitions, error);
    }
    // Names sit at even indexes with their template right after. A last name without a template is
    // dropped: with 5 sections, i = 2 uses 2 and 3, and i = 4 fails the test.
    for (size_t i = 2; i + 1 < sections.size(); i += 2) {
        nlohmann::json templ;
        if (eng::parseJson(sections[i + 1], templ, error) && templ.is_object())
            templates.add(std::string(sections[i]), std::move(templ), std::string(sections[i]) + ".json");
    }
    std::vector<eng::LoadError> templateErrors;
    // Problems found here do not end the run; the scene is still tried.
    templates.validate(templateErrors);

    nlohmann::json document;
    // Leaving here skips the clearing at the end; the next input clears before it loads.
    if (!eng::parseJson(sections[0], document, error)) return 0;
    {
        // The inner scope destroys the scene before the templates and assets it may refer to are
        // cleared.
        eng::Scene scene;
        std::vector<eng::LoadError> errors;
        if (eng::SceneLoader::loadSceneData(scene, document, "scene.json", errors)) {
            if (!errors.empty()) std::abort(); // a scene with problems must not start
            scene.runFrame(0.02f);
            scene.runFrame(0.02f);
        } else if (errors.empty()) {
            std::abort(); // a refused scene says why
        }
    }
    templates.clear();
    assets.clear();
    return 0;
}
