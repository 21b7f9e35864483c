#pragma once
// The executable's bot mode:
//   drillwright --bot --runs N [--seed S] --data-dir DIR [--report FILE.html] [--dt SECONDS] [--data-root DIR]
// plays N runs headless from whatever DIR holds (an empty folder is a fresh
// install), prints one line per run and, with --report, writes the balancing
// report and its JSON beside it.
#include <string>
#include <vector>

#include "engine/platform/app_options.h"

namespace bot {

bool wanted(const std::vector<std::string>& extra);

// The exit code: 0 when every run was played and the report written, 2 on bad options.
int runFromCommandLine(const eng::AppOptions& options);

} // namespace bot
