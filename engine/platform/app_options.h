#pragma once
// Command-line options shared by the game's executables.
//   --seed N            seeds the random source (a reproducible run)
//   --data-dir DIR      where saves live (overrides DRILLWRIGHT_DATA_DIR and the per-user folder)
//   --data-root DIR     reads the game's data (scenes, templates, assets, texts) from DIR
//                       instead of the game's own data folder (a mod, a test copy)
//   --watch-data        reads the data again whenever a file under the data root changes
//   --headless          no window, no GL: runs --frames frames of --dt seconds and exits
//   --frames N          frames to run (headless, or before a screenshot)
//   --dt SECONDS        the fixed frame time of headless runs and screenshots (default 1/60)
//   --screenshot FILE   renders --frames frames (offscreen works) and writes a PNG
//   --frames-out DIR    renders --frames frames and writes each as DIR/frame-00001.png ...
//                       (numbered from 1, for recording a video)
//   --size WxH          window or offscreen size in pixels (default 540x960)
//   --scene NAME        starts in the named scene instead of the first one (e.g. sandbox)
//   --record FILE       records the run (seed, stores, every frame's step and input) into FILE
//   --replay FILE       plays a recording back instead of the devices' input and compares
//                       its end state; headless or in a window
//   --msaa N            antialiasing samples (0: none); by default none on a software
//                       rasteriser and 4 on a GPU
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
    std::optional<unsigned long long> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> dataRoot; // the game's data folder; nothing: the game's own
    bool watchData = false;
    std::optional<std::string> screenshot;
    std::optional<std::string> framesOut; // a folder for every rendered frame
    std::optional<std::string> scene; // a scene's name: its file name without folder and extension
    std::optional<int> msaaSamples; // nothing: chosen from the graphics device
    std::optional<std::string> record; // a recording to write
    std::optional<std::string> replay; // a recording to play back
    bool headless = false;
    int frames = -1;
    float frameTime = 1.0f / 60.0f;
    int width = 540;
    int height = 960;
    bool sizeGiven = false; // --size was on the command line
    std::vector<std::string> extra; // options the executable handles itself

    // The file of the numbered frame (1 for the first) under framesOut.
    std::string frameFile(long number) const;

    // Returns nothing and sets error on a malformed option.
    static std::optional<AppOptions> parse(int argc, char** argv, std::string& error);
};

} // namespace eng
