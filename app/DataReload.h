#pragma once
// Reading the game's data again while it runs, so that a designer sees a changed
// price, cooldown or template at once. Everything under the data root (assets,
// templates, language files, scenes, the scene list) is read into fresh libraries
// and checked completely while the running ones stay in use. Only data without a
// single problem is kept, and it is put in use by the next scene load, once the
// old scene (which holds the old templates and assets) is gone. With problems the
// game goes on with its last good data, and problems() says what is wrong. Scene
// files are kept as last read cleanly, so the game's own reloads (a run's end, an
// upgrade) build the last good scene too while the file on disk is broken.
#include <memory>
#include <string>
#include <vector>

#include "app/Bootstrap.h"
#include "engine/core/scene_loader.h"

namespace eng {
class Assets;
class Scene;
class TemplateLibrary;
} // namespace eng

namespace app {

class DataReload {
public:
    // `content` is the data in use; `startScene` the scene name moved to build index 0
    // (empty: the list's own order), kept for every reload.
    DataReload(Content content, std::string startScene);
    ~DataReload();
    DataReload(const DataReload&) = delete;
    DataReload& operator=(const DataReload&) = delete;

    const Content& content() const { return content_; }

    // Reads and checks the data. True when it has no problem: it then waits for the
    // next scene load. False leaves everything as it was, with problems() filled.
    bool prepare();
    bool hasPrepared() const { return prepared_ != nullptr; }
    const std::vector<eng::LoadError>& problems() const { return problems_; }

    // The scene builder: puts prepared data in use, then builds the scene from the
    // last good copy of its file (read on its first load).
    bool build(eng::Scene& scene, int buildIndex);

private:
    struct Libraries;
    struct Prepared;

    Content content_;
    std::string startScene_;
    std::unique_ptr<Prepared> prepared_;
    // The libraries the last install replaced: kept until the next one, so nothing that
    // outlived the old scene (objects kept across loads) can reach freed templates.
    std::unique_ptr<Libraries> retired_;
    SceneDocuments scenes_; // the last good scene files
    std::vector<eng::LoadError> problems_;
};

} // namespace app
