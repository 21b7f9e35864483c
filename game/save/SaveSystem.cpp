/*
 * Holds the save wrapper's one non-template function, which clears the shared save file.
 */
#include "game/save/SaveSystem.h"

namespace Volmar::SaveSystem {

void ResetAllSaveData() {
    eng::SaveFile& saveFile = game::Stores::saveFile();
    if (saveFile.fileExists()) saveFile.deleteFile();
}

} // namespace Volmar::SaveSystem
