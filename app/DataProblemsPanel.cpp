/*
 * Builds the on-screen list of data problems as a JSON scene record and lets the scene loader turn
 * it into objects. rowLook decides from the screen size how many rows fit and how long a message
 * may be, and panelRecord lays out the title, note, rows and Close button with those numbers.
 * showDataProblems builds and activates the result, then hooks up the button. No pointer to the
 * panel is kept: closing and testing find it again by its path.
 */
#include "app/DataProblemsPanel.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"

using nlohmann::json;

namespace app {

namespace {

// Canvas units: one per pixel on a 540 x 960 phone, a little more on a wider screen.
const eng::Vec2 kReference{540.0f, 960.0f};
// Used both for the Canvas component and for rowLook's own scale; the two must agree or the rows
// are measured for another canvas than the one drawn.
constexpr float kMatch = 0.5f;
constexpr float kTop = 78.0f; // where the first problem starts, below the title and the note
constexpr size_t kMostRows = 5; // the rest are counted and left to the log
constexpr float kCharWidth = 0.52f; // of the font size, a generous average for the body font
constexpr float kMessageSize = 14.0f;

// How the rows are laid out on this screen.
struct RowLook {
    bool oneLine; // wide enough for a message on one line
    float height; // file line, message, a gap
    size_t rows; // shown; the rest are counted
    size_t longestMessage; // characters, about what the message's lines hold
};

// A 540 x 960 screen has scale 1: rows are 62 high, 374 units of room fit 6, kMostRows cuts that
// to 5, and a message gets 132 characters over two lines. A 1920 x 1080 screen has scale 2, so a
// canvas of 960 x 540: one-line rows of 46, 164 units of room, 3 rows and 124 characters.
RowLook rowLook(eng::Vec2 screen, size_t problems) {
    // The canvas scale, as eng::Canvas works it out for these settings.
    float scale = std::exp2(std::log2(screen.x / kReference.x) +
                            (std::log2(screen.y / kReference.y) - std::log2(screen.x / kReference.x)) * kMatch);
    // A screen side of 0 sends the logarithms to infinity and the scale to 0 or NaN. The negated
    // comparison catches NaN as well.
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    const eng::Vec2 canvas = screen / scale;
    RowLook look;
    look.oneLine = canvas.x >= 800.0f;
    look.height = look.oneLine ? 46.0f : 62.0f;
    // The 28 is what panelRecord adds below the rows: 6 of margin and 22 for the count line.
    const float room = canvas.y * 0.5f - kTop - 28.0f; // half the screen, less the title and the count line
    // Raised to 1 before the cast: on a tiny screen the room is negative, which must not be
    // converted to an unsigned type. One row is shown even then.
    const size_t fit = static_cast<size_t>(std::max(1.0f, std::floor(room / look.height)));
    // Including `problems` keeps rows at or below the list's size, so panelRecord's subtraction
    // for the hidden ones cannot wrap around.
    look.rows = std::min({problems, kMostRows, fit});
    // The 56 is side margin: 24 that the panel leaves on the screen and 32 that a row leaves in
    // the panel.
    const float lineChars = (canvas.x - 56.0f) / (kMessageSize * kCharWidth);
    // The minimum of 40 also guarantees whereAndWhat room for its three dots.
    look.longestMessage = static_cast<size_t>(std::max(40.0f, lineChars * (look.oneLine ? 1.0f : 2.0f)));
    return look;
}

// nlohmann::json turns a braced list into an object when each element is a pair starting with a
// string, and into an array otherwise. So {0, 0} arrives here as an array, and lists of components
// or children are spelled json::array to stay lists even with one element.
json layout(json anchorMin, json anchorMax, json pivot, json size, json offset) {
    return {{"type", "RectLayout"}, {"anchorMin", anchorMin}, {"anchorMax", anchorMax},
            {"pivot", pivot},       {"size", size},           {"offset", offset}};
}

// A line of text across its parent's width, from the top left.
json textLine(const std::string& name, const std::string& text, float top, float height, float fontSize,
              const char* color, bool bold, bool wrap) {
    // RectLayout comes first and Label second; panelRecord changes them afterwards by the indices
    // 0 and 1.
    return {{"name", name},
            {"components",
             json::array({layout({0, 0}, {1, 0}, {0, 0}, {0, height}, {0, top}),
                          {{"type", "Label"},
                           {"text", text},
                           {"fontSize", fontSize},
                           {"bold", bold},
                           {"color", color},
                           {"alignment", "left"},
                           {"verticalAlignment", "top"},
                           {"wrap", wrap}}})}};
}

std::string shortFile(const std::string& file, const std::string& dataRoot) {
    std::string prefix = dataRoot;
    // The closing slash makes the prefix end at a folder: for root "data", "data/scenes.json"
    // becomes "scenes.json", but "data2/a.json" stays whole.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return !prefix.empty() && file.starts_with(prefix) ? file.substr(prefix.size()) : file;
}

// An empty path or "/" means the file as a whole, so the message stands alone. The cut text has
// exactly `longest` characters, dots included: 129 plus 3 for a limit of 132.
std::string whereAndWhat(const eng::LoadError& problem, size_t longest) {
    std::string text = problem.objectPath.empty() || problem.objectPath == "/"
        ? problem.message
        : problem.objectPath + ": " + problem.message;
    if (text.size() > longest) text = text.substr(0, longest - 3) + "...";
    return text;
}

// On the narrow layout the third row (index 2) starts at 78 + 2 * 62 = 202. Its inner height of 56
// is the file line's 20 plus the message's 36; on a wide screen it is 40, from 20 plus 20.
json problemRow(size_t index, const eng::LoadError& problem, const std::string& dataRoot, const RowLook& look) {
    const float top = kTop + look.height * static_cast<float>(index);
    const float messageHeight = look.oneLine ? 20.0f : 36.0f;
    return {{"name", "Problem " + std::to_string(index + 1)},
            {"components", json::array({layout({0, 0}, {1, 0}, {0, 0}, {-32, look.height - 6}, {16, top})})},
            {"children",
             json::array({textLine("File", shortFile(problem.file, dataRoot), 0, 20, 16, "#ffcf70", true, false),
                          textLine("Message", whereAndWhat(problem, look.longestMessage), 20, messageHeight,
                                   kMessageSize, "#eef1f4", false, !look.oneLine)})}};
}

json panelRecord(const std::vector<eng::LoadError>& problems, const std::string& dataRoot, eng::Vec2 screen) {
    const RowLook look = rowLook(screen, problems.size());
    const size_t rows = look.rows;
    const size_t hidden = problems.size() - rows;
    json children = json::array();
    children.push_back(textLine("Title", "Data problems (" + std::to_string(problems.size()) + ")", 12, 30, 24,
                                "#ff8a7a", true, false));
    // The line is anchored to both sides of the panel, so a negative width is a margin: the text
    // ends up 120 units narrower than the panel.
    children.back()["components"][0]["size"] = {-120, 30}; // leaves room for the Close button
    children.back()["components"][0]["offset"] = {16, 12};
    children.back()["components"][1]["fontRole"] = "heading";
    children.push_back(textLine("Note", "The game goes on with the last good data. Fix the files, then press F5.", 46,
                                22, 14, "#b8c2cc", false, true));
    children.back()["components"][0]["size"] = {-32, 22};
    children.back()["components"][0]["offset"] = {16, 46};
    for (size_t i = 0; i < rows; ++i) children.push_back(problemRow(i, problems[i], dataRoot, look));
    // Five narrow rows give 78 + 310 + 6 = 394. With hidden problems the count line starts at 390
    // and the panel grows to 416.
    float height = kTop + look.height * static_cast<float>(rows) + 6;
    if (hidden > 0) {
        children.push_back(textLine("More", "... and " + std::to_string(hidden) + " more in the log", height - 4, 20,
                                    14, "#b8c2cc", false, false));
        children.back()["components"][0]["size"] = {-32, 20};
        children.back()["components"][0]["offset"] = {16, height - 4};
        height += 22;
    }
    children.push_back({{"name", "Close"},
                        {"components",
                         json::array({layout({1, 0}, {1, 0}, {1, 0}, {92, 36}, {-12, 10}),
                                      {{"type", "Image"},
                                       {"color", "#3a4350"},
                                       {"cornerRadius", 10},
                                       {"outlineWidth", 2},
                                       {"outlineColor", "#ffffff40"},
                                       {"raycastTarget", true}},
                                      {{"type", "Button"}, {"pressedScale", 0.94}}})},
                        {"children",
                         json::array({{{"name", "Label"},
                                       {"components",
                                        json::array({{{"type", "Label"},
                                                      {"text", "Close"},
                                                      {"fontSize", 16},
                                                      {"bold", true},
                                                      {"color", "#ffffff"}}})}}})}});

    json panel = {{"name", "Panel"},
                  {"components",
                   json::array({layout({0, 0}, {1, 0}, {0, 0}, {-24, height}, {12, 12}),
                                {{"type", "Image"},
                                 {"color", "#12161ce8"},
                                 {"cornerRadius", 14},
                                 {"outlineWidth", 2},
                                 {"outlineColor", "#ff6b5bcc"},
                                 {"shadowColor", "#00000066"},
                                 {"shadowOffset", {0, 4}},
                                 {"shadowSoftness", 10},
                                 {"raycastTarget", true}}})},
                  {"children", children}};
    // The path without its leading slash is the root object's name, which is how dataProblemsPanel
    // finds it again.
    std::string rootName = std::string(kDataProblemsPath).substr(1);
    return {{"name", rootName},
            {"keepAcrossLoads", true},
            {"components",
             json::array({{{"type", "Canvas"},
                           {"referenceResolution", {kReference.x, kReference.y}},
                           {"matchWidthOrHeight", kMatch},
                           {"sortOrder", 1000}}})},
            {"children", json::array({panel})}};
}

} // namespace

eng::SceneObject* dataProblemsPanel(const eng::Scene& scene) {
    eng::SceneObject* panel = scene.findByPath(kDataProblemsPath);
    // A panel already on its way out counts as not shown, so a second close before it is gone does
    // nothing.
    return panel && !panel->isBeingDestroyed() ? panel : nullptr;
}

void closeDataProblems(eng::Scene& scene) {
    if (eng::SceneObject* panel = dataProblemsPanel(scene)) scene.destroy(panel);
}

void showDataProblems(eng::Scene& scene, const std::vector<eng::LoadError>& problems, const std::string& dataRoot,
                      eng::Vec2 screenSize) {
    // The old list goes first, so that a repeated failure replaces it instead of stacking another
    // on top.
    closeDataProblems(scene);
    std::vector<eng::LoadError> own;
    std::vector<eng::SceneObject*> roots = eng::SceneLoader::build(
        scene, json::array({panelRecord(problems, dataRoot, screenSize)}), nullptr, "data problems", own);
    for (const eng::LoadError& e : own) eng::logError(e.text()); // a fault of this file, not of the data
    if (roots.empty()) return;
    scene.activate(roots);
    eng::SceneObject* panel = roots.front()->findChild("Panel");
    // The names must match those in panelRecord. If a child or the Button is absent, the list
    // still shows, only without a working button.
    if (eng::SceneObject* close = panel ? panel->findChild("Close") : nullptr)
        if (auto* button = close->getComponent<eng::Button>()) {
            eng::Scene* owner = &scene;
            // The listener captures the scene, not the panel, and looks the panel up when pressed;
            // the scene must outlive the button.
            button->addListener([owner] { closeDataProblems(*owner); });
        }
}

} // namespace app
