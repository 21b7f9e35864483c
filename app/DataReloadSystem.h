#pragma once
// The designer's loop in the running game: F5, or a saved file under the data root
// when watching, reads the data again (DataReload). Good data reloads the current
// scene with it; bad data leaves the scene running as it is and shows the list of
// problems, which the next good reload, its Close button or Esc takes away.
#include <memory>
#include <optional>
#include <string>

#include "app/Bootstrap.h"
#include "app/DataReload.h"
#include "engine/core/scene_system.h"
#include "engine/platform/folder_watcher.h"

namespace app {

class DataReloadSystem final : public eng::SceneSystem {
public:
    DataReloadSystem(std::shared_ptr<DataReload> reload, bool watch);

    void processInput(eng::Scene& scene) override;

    // What F5 does: true when the data was good and the scene reloads at the end of
    // this frame; false when it had problems (now on screen).
    bool reloadData(eng::Scene& scene);
    DataReload& data() { return *reload_; }

private:
    std::shared_ptr<DataReload> reload_;
    std::optional<eng::FolderWatcher> watcher_;
};

// Gives the scene the reloadable data: its builder reads through a DataReload over
// `content` (which prepareScene's builder did directly), and DataReloadSystem joins
// the frame. `startScene` is the --scene name, if any. Returns the system.
DataReloadSystem* enableDataReload(eng::Scene& scene, const Content& content, const std::string& startScene,
                                   bool watch);

} // namespace app
