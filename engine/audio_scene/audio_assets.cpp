/*
 * Teaches the asset store how to make clips and the mixer. registerAudioAssets installs two
 * loaders in the Assets set in use at that moment, so a set swapped in later needs the call again.
 * The clip loader reads a file or asks the table filled by registerClipGenerator; the mixer loader
 * extends the one object gameMixer() hands out. The table is read when a clip is loaded, so a
 * generator must be registered before the first clip that needs it.
 */
#include "engine/audio_scene/audio_assets.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/wav_file.h"
#include "engine/audio_scene/sound_source_component.h"
#include "engine/core/component_registry.h"

namespace eng {

namespace {
std::map<std::string, ClipGenerator>& clipGenerators() {
    static std::map<std::string, ClipGenerator> all;
    return all;
}
} // namespace

void registerClipGenerator(const std::string& name, ClipGenerator generator) {
    // A second registration under the same name replaces the first.
    clipGenerators()[name] = std::move(generator);
}

Mixer& gameMixer() {
    static Mixer* mixer = [] {
        auto* m = new Mixer("Master"); // lives as long as the process: the audio thread may still read it
        m->exposeParameter("volume", m->root());
        return m;
    }();
    return *mixer;
}

void registerAudioAssets(const std::string& dataRoot) {
    Assets& assets = Assets::instance();
    assets.registerKind(
        "clip",
        [dataRoot](const std::string& name, const nlohmann::json& def, std::string& error) -> std::shared_ptr<void> {
            if (def.contains("file") && def["file"].is_string()) {
                std::string path = dataRoot + "/" + def["file"].get<std::string>();
                auto clip = loadWavFile(path);
                if (!clip) error = "cannot read " + path;
                return clip;
            }
            // Without a "generator" entry the asset's own name is used: a clip "beep" with an
            // empty definition asks for the generator "beep".
            std::string generator = def.value("generator", name);
            auto it = clipGenerators().find(generator);
            if (it == clipGenerators().end()) {
                error = "no file and no sound generator named '" + generator + "'";
                return nullptr;
            }
            auto clip = it->second(generator);
            if (!clip) error = "the sound generator '" + generator + "' made nothing";
            return clip;
        });
    assets.registerKind(
        "mixer", [](const std::string&, const nlohmann::json& def, std::string& error) -> std::shared_ptr<void> {
            Mixer& mixer = gameMixer();
            if (auto groups = def.find("groups"); groups != def.end() && groups->is_array()) {
                for (auto& g : *groups) {
                    std::string path = g.get<std::string>();
                    // The mixer outlives this load, so a repeated load finds its groups already
                    // there.
                    if (mixer.findGroup(path)) continue;
                    auto slash = path.rfind('/');
                    // For "Master/Effects/Steps" the parent is "Master/Effects" and the new group
                    // "Steps", so a parent must be listed before its children.
                    MixerGroup* parent = slash == std::string::npos ? nullptr : mixer.findGroup(path.substr(0, slash));
                    if (!parent || !mixer.addGroup(parent, path.substr(slash + 1))) {
                        error = "cannot add the mixer group '" + path + "'";
                        return nullptr;
                    }
                }
            }
            // Shared, never freed: see gameMixer().
            return std::shared_ptr<void>(&mixer, [](void*) {});
        });
}

void registerAudioComponents(ComponentRegistry& registry) { registry.add<SoundSource>("SoundSource"); }

} // namespace eng
