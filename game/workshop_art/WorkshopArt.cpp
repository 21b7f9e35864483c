/*
 * Ties generator names used in picture descriptions to the functions that draw them. Only "part"
 * and "part_socket" read their description; the others ignore it and draw at their default size.
 * Missing keys fall back to defaults, and an unknown part or a level out of range is logged while
 * a picture is still returned.
 */
#include "game/workshop_art/WorkshopArt.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render_scene/render_assets.h"
#include "game/workshop_art/PartPictures.h"
#include "game/workshop_art/WorkshopPictures.h"

namespace game {

void registerWorkshopArt() {
    eng::registerImageGenerator("part", [](const nlohmann::json& d) {
        art::PartKind kind = art::PartKind::Drill;
        std::string name = d.value("part", std::string("Drill"));
        if (!art::partKindFromName(name, kind))
            eng::logError("part picture: unknown part '" + name + "', drawn as Drill");
        int level = d.value("level", 0);
        if (level < 0 || level >= art::kPartLevels) {
            // The text "0..4" is written out by hand, so it has to change together with
            // kPartLevels.
            eng::logError("part picture: level " + std::to_string(level) + " of '" + name + "' is not 0..4");
            // A level of -2 becomes 0 and one too high becomes the top level.
            level = std::clamp(level, 0, art::kPartLevels - 1);
        }
        eng::Image picture = art::makePartImage(kind, level, d.value("super", false), d.value("size", 192));
        // The ghost is washed from the finished picture, so it keeps the same silhouette.
        return d.value("ghost", false) ? art::makeGhostImage(picture) : picture;
    });
    eng::registerImageGenerator("tutorial_hand", [](const nlohmann::json&) { return art::makeHandImage(); });
    eng::registerImageGenerator("tutorial_arrow", [](const nlohmann::json&) { return art::makeArrowImage(); });
    eng::registerImageGenerator("machine_body", [](const nlohmann::json&) { return art::makeMachineImage(); });
    eng::registerImageGenerator("workshop_backdrop", [](const nlohmann::json&) { return art::makeWorkshopBackdrop(); });
    eng::registerImageGenerator("max_star", [](const nlohmann::json&) { return art::makeStarImage(); });
    eng::registerImageGenerator(
        "part_socket", [](const nlohmann::json& d) { return art::makeSocketImage(d.value("propeller", false)); });
}

} // namespace game
