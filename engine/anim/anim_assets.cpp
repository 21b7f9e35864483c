/*
 * Connects animation to the asset store and the component registry. The clip loader parses a JSON
 * definition and then prepares the clip, so a clip it returns is ready to sample.
 */
#include "engine/anim/anim_assets.h"

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/core/component_registry.h"
#include "engine/core/json_record.h"

namespace eng {

void registerAnimAssets() {
    Assets::instance().registerKind(
        AssetTraits<AnimClip>::kind,
        [](const std::string& name, const nlohmann::json& definition, std::string& error) -> std::shared_ptr<void> {
            // Assets hands an empty definition for an unknown name; a typo must not play as an empty clip.
            if (!Assets::instance().hasDefinition(AssetTraits<AnimClip>::kind, name)) {
                error = "no animclip named '" + name + "' is defined";
                return nullptr;
            }
            auto clip = std::make_shared<AnimClip>();
            // The order matters, since `prepare` checks and sorts the fields that were just read.
            // If either step fails, the result is null and `error` carries the reason.
            if (!readJsonRecord(definition, *clip, error) || !clip->prepare(error)) return nullptr;
            return clip;
        });
}

void registerAnimComponents(ComponentRegistry& registry) {
    registry.add<Animator>("Animator");
    registry.add<Tweener>("Tweener");
    registerAnimAssets();
}

} // namespace eng
