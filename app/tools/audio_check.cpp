// Plays a scripted stretch of the real game and records what its mixer sends to
// the sound card, then measures it: workshop taps, buys and merges, the sound
// switch off and on again, a run that drives down and drills, takes a fuel
// offer and two gems, runs dry and ends on the no-fuel screen, and the reload.
//
//   audio_check OUT_DIR [--disk]
//
// By default the frame loop mixes the audio itself, frame by frame, as fast as
// the game runs (the device stays closed; the same mixer and the same code path
// the game uses without a sound card). With --disk the game runs in real time
// and SDL's disk audio driver pulls the samples on its own thread, as a sound
// card would, into OUT_DIR/disk-output.raw; the tool then checks that the file
// holds exactly what the mixer produced and measures the file.
//
// Writes OUT_DIR/audio-check.wav and OUT_DIR/audio-check.txt (also printed).
// Exits with 1 when a named sound was never started, a start was not heard, a
// sound came through while the switch was off, or a sample clipped.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Bootstrap.h"
#include "app/tools/audio_report.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/decibels.h"
#include "engine/audio/wav_file.h"
#include "engine/audio_scene/audio_assets.h"
#include "engine/audio_scene/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_template.h"
#include "engine/render_scene/camera_component.h"
#include "engine/render_scene/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/slider.h"
#include "game/audio/AudioManager.h"
#include "game/audio/GameSoundBank.h"
#include "game/money/MoneyScript.h"
#include "game/run/MachineMovement.h"
#include "game/save/Stores.h"

namespace fs = std::filesystem;
using audio_check::NamedSound;
using audio_check::SoundStart;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const eng::Vec2 kScreen{540.0f, 960.0f};

// What was started and stopped, in output frames, by the sound's name.
struct Recording {
    std::vector<float> output; // interleaved stereo, as the mixer handed it on
    struct Event {
        std::string name;
        bool started;
        uint64_t frame;
        bool muted;
    };
    std::vector<Event> events;
    std::vector<std::pair<uint64_t, uint64_t>> mutedSpans; // [from, to) frames with the switch off
    std::vector<std::pair<uint64_t, std::string>> steps; // the script's steps, for reading the report
    std::vector<NamedSound> sounds; // as the scene set them up
    uint64_t stressFrom = UINT64_MAX; // starts from here on belong to the pile-up, not the game
    eng::Mixer::Levels levelsBeforeStress;
};

bool switchedOff() {
    float db = 0.0f;
    return eng::gameMixer().getParameter("volume", db) && db <= eng::kSilenceDb;
}

eng::SceneObject* findNamed(eng::SceneObject* o, const std::string& name) {
    if (o->name() == name && !o->isBeingDestroyed()) return o;
    for (eng::SceneObject* c : o->children())
        if (eng::SceneObject* f = findNamed(c, name)) return f;
    return nullptr;
}

// Plays the scene as a player would: taps and drags on what is shown, the stick held.
class Player {
public:
    Player(eng::Scene& scene, Recording& recording, bool realTime)
        : scene_(scene), recording_(recording), realTime_(realTime), began_(std::chrono::steady_clock::now()) {}

    eng::SceneObject* find(const std::string& pathOrName) const {
        if (pathOrName.starts_with('/')) return scene_.findByPath(pathOrName);
        for (eng::SceneObject* root : scene_.roots())
            if (eng::SceneObject* f = findNamed(root, pathOrName)) return f;
        return nullptr;
    }
    template <class T>
    T* component(const std::string& pathOrName) const {
        eng::SceneObject* o = find(pathOrName);
        return o ? o->getComponent<T>() : nullptr;
    }

    void step(const std::string& what) {
        recording_.steps.emplace_back(eng::gameMixer().framesMixed(), what);
        std::printf("  %6.2f s  %s\n", seconds_, what.c_str());
    }

    void frame(const std::function<void(eng::InputState&)>& inject = {}) {
        eng::InputState& input = scene_.input();
        input.beginFrame();
        if (inject) inject(input);
        input.stick = stick_;
        scene_.runFrame(kFrame);
        seconds_ += kFrame;
        ++frames_;
        noteSwitch();
        if (realTime_) std::this_thread::sleep_until(began_ + std::chrono::duration<double>(frames_ * double(kFrame)));
    }
    void wait(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) frame();
    }
    bool waitUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    eng::Vec2 pointOf(const std::string& name) const {
        eng::SceneObject* o = find(name);
        if (!o) {
            eng::logError("audio_check: nothing named " + name);
            return eng::Vec2(-1.0f);
        }
        if (eng::Canvas::of(*o)) return eng::uiScreenRect(*o).center();
        eng::CameraComponent* camera = eng::CameraComponent::findMain(scene_);
        return camera ? eng::Vec2(camera->worldToScreen(o->position(), kScreen)) : eng::Vec2(-1.0f);
    }
    void tap(const std::string& name) {
        const eng::Vec2 at = pointOf(name);
        frame([at](eng::InputState& in) { in.pointerDown(at); });
        frame([at](eng::InputState& in) { in.pointerUp(at); });
    }
    void drag(const std::string& from, const std::string& to) {
        const eng::Vec2 a = pointOf(from), b = pointOf(to);
        frame([a](eng::InputState& in) { in.pointerDown(a); });
        for (int i = 1; i <= 8; ++i)
            frame([=](eng::InputState& in) { in.pointerMove(a + (b - a) * (static_cast<float>(i) / 8.0f)); });
        frame([b](eng::InputState& in) { in.pointerUp(b); });
    }
    void holdStick(eng::Vec2 axes) { stick_ = axes; }
    const std::vector<eng::SceneObject*>& roots() const { return scene_.roots(); }
    void drop(const std::string& templ) {
        eng::SceneObject* machine = find("/Machine");
        if (const eng::Template* t = eng::TemplateLibrary::instance().find(templ); t && machine)
            scene_.spawn(*t, nullptr, machine->position());
    }

private:
    void noteSwitch() {
        const bool off = switchedOff();
        if (off == off_) return;
        const uint64_t at = eng::gameMixer().framesMixed();
        if (off)
            recording_.mutedSpans.emplace_back(at, UINT64_MAX);
        else if (!recording_.mutedSpans.empty())
            recording_.mutedSpans.back().second = at;
        off_ = off;
    }

    eng::Scene& scene_;
    Recording& recording_;
    bool realTime_;
    std::chrono::steady_clock::time_point began_;
    eng::Vec2 stick_{0.0f};
    float seconds_ = 0.0f;
    long frames_ = 0;
    bool off_ = false;
};

// Names the mixer's sources after the sound player's entries, asking the scene
// again whenever a source it has not met starts (a reload makes new ones).
class SourceNames {
public:
    explicit SourceNames(eng::Scene& scene, Recording& recording) : scene_(scene), recording_(recording) {}

    std::string nameOf(eng::SourceHandle handle) {
        if (auto found = names_.find(key(handle)); found != names_.end()) return found->second;
        refresh();
        auto found = names_.find(key(handle));
        return found != names_.end() ? found->second : std::string("(unnamed source)");
    }

private:
    static uint64_t key(eng::SourceHandle h) { return (uint64_t(h.generation) << 32) | h.index; }

    void refresh() {
        for (eng::SceneObject* root : scene_.roots()) {
            auto* audio = root->getComponent<game::AudioManager>();
            if (!audio) continue;
            for (const game::Sound& s : audio->sounds) {
                if (!s.source) continue;
                names_[key(s.source->handle())] = s.name;
                const bool known = std::any_of(recording_.sounds.begin(), recording_.sounds.end(),
                                               [&](const NamedSound& n) { return n.name == s.name; });
                if (!known) recording_.sounds.push_back({s.name, s.clip.ptr, s.volume, s.pitch});
            }
        }
    }

    eng::Scene& scene_;
    Recording& recording_;
    std::map<uint64_t, std::string> names_;
};

void playTheScript(Player& p) {
    p.step("workshop: the scene is loaded, the ambience plays");
    p.wait(1.5f);
    p.step("drag the drill onto slot 0");
    p.drag("/HUD/Shop/Drill Card/Icon", "/Machine/Tool Slots/Slot 0");
    p.wait(0.8f);
    p.step("drag the propeller onto slot 4");
    p.drag("/HUD/Shop/Propeler Card/Icon", "/Machine/Tool Slots/Slot 4");
    p.wait(0.8f);
    p.step("buy a drill");
    p.tap("/HUD/Shop/Drill Card/Buy Button");
    p.wait(1.0f);
    p.step("merge it onto the mounted drill");
    p.drag("/HUD/Shop/Drill Card/Icon", "/Machine/Tool Slots/Slot 0");
    p.wait(0.8f);
    p.step("buy a magnet");
    p.tap("/HUD/Shop/Magnet Card/Buy Button");
    p.wait(1.0f);
    p.step("mount it on slot 1");
    p.drag("/HUD/Shop/Magnet Card/Icon", "/Machine/Tool Slots/Slot 1");
    p.wait(0.8f);
    p.step("sound switch off");
    p.tap("Sound Switch");
    p.wait(0.8f);
    p.step("buy a grinder with the sound off");
    p.tap("/HUD/Shop/Grinder Card/Buy Button");
    p.wait(1.0f);
    p.step("sound switch on");
    p.tap("Sound Switch");
    p.wait(1.0f);

    p.step("press Play and hold the stick down");
    p.tap("/HUD/Play Button");
    p.holdStick({0.05f, -1.0f});
    p.wait(7.0f);
    p.step("drive into a fuel pickup; take the offer");
    p.drop("PickupGas");
    p.wait(0.8f);
    p.tap("/HUD/Gas Offer/Panel/Accept");
    p.wait(2.5f);
    p.step("collect a gem (paid at once)");
    p.drop("PickupGem");
    p.wait(1.2f);
    p.step("collect a second gem; take the doubling");
    p.drop("PickupGem");
    p.wait(0.8f);
    p.tap("/HUD/Gem Offer/Panel/Accept");
    p.wait(2.0f);

    p.step("almost out of fuel: drive until the tank is dry");
    if (auto* machine = p.component<game::MachineMovement>("/Machine")) {
        machine->valueFuel = std::min(machine->valueFuel, 2.0f);
        if (machine->_fuelSlider) machine->_fuelSlider->setValue(machine->valueFuel);
        p.waitUntil([&] { return machine->_fuelSlider && machine->_fuelSlider->value() <= 0.0f; }, 10.0f);
    }
    p.step("the tank is dry; the no-fuel screen follows");
    p.holdStick({0.0f, 0.0f});
    p.wait(3.0f);
    p.step("restart from the no-fuel screen");
    p.tap("/HUD/No Fuel Screen/Panel/Restart Button");
    p.wait(2.5f);
}

// Not something the game does: every named sound started in the same frame, to
// show what the master limiter does with the worst pile-up the sound set allows.
void startEverySoundAtOnce(Player& p) {
    p.step("stress: every named sound at once");
    for (eng::SceneObject* root : p.roots())
        if (auto* audio = root->getComponent<game::AudioManager>())
            for (const game::Sound& s : audio->sounds) audio->Play(s.name);
    p.wait(2.0f);
    p.step("end");
}

std::vector<float> readRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// SDL's audio thread writes silence while the device is still paused after
// opening, so the file may begin with more quiet than the mixer made: the
// number of leading samples to skip so the file lines up with the mixer's output.
size_t leadingSilenceOf(const std::vector<float>& file, const std::vector<float>& mixed) {
    size_t firstSound = 0;
    while (firstSound < mixed.size() && mixed[firstSound] == 0.0f) ++firstSound;
    if (firstSound == mixed.size()) return 0;
    const size_t probe = std::min<size_t>(4096, mixed.size() - firstSound);
    const size_t longest = std::min<size_t>(file.size(), 2 * eng::kMixSampleRate * 2); // two seconds
    for (size_t skip = 0; skip <= longest; skip += 2) { // whole frames: left and right stay paired
        if (skip + firstSound + probe > file.size()) break;
        if (std::equal(mixed.begin() + firstSound, mixed.begin() + firstSound + probe,
                       file.begin() + skip + firstSound))
            return skip;
    }
    return 0;
}

std::vector<SoundStart> startsOf(const Recording& r, uint64_t totalFrames) {
    std::vector<SoundStart> starts;
    for (size_t i = 0; i < r.events.size(); ++i) {
        const Recording::Event& e = r.events[i];
        if (!e.started) continue;
        uint64_t end = totalFrames;
        for (size_t j = i + 1; j < r.events.size(); ++j)
            if (r.events[j].name == e.name) {
                end = r.events[j].frame;
                break;
            }
        starts.push_back({e.name, e.frame, e.muted, end});
    }
    return starts;
}

std::string seconds(uint64_t frame) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(frame) / eng::kMixSampleRate);
    return text;
}

// Writes the report; answers whether everything checked out.
bool report(const Recording& r, const std::vector<float>& measured, const std::string& source,
            const eng::Mixer::Levels& mixerLevels, std::ostream& out) {
    bool good = true;
    const audio_check::Levels levels = audio_check::measureLevels(measured);
    char line[256];
    out << "Measured: " << source << "\n";
    std::snprintf(line, sizeof line, "Length %.2f s; peak %.4f (%.2f dBFS); clipped samples %zu; RMS %.2f dBFS\n",
                  static_cast<double>(levels.frames) / eng::kMixSampleRate, levels.peak, audio_check::toDb(levels.peak),
                  levels.clippedSamples, levels.rmsDb);
    out << line;
    std::snprintf(line, sizeof line, "Offset (mean) left %.6f, right %.6f\n", levels.meanLeft, levels.meanRight);
    out << line;
    auto limiterLine = [&](const char* when, const eng::Mixer::Levels& l) {
        std::snprintf(line, sizeof line,
                      "Before the master limiter, %s: peak %.4f (%.2f dBFS), %zu samples at or over full scale "
                      "(a plain sum would clip them); %zu samples turned down by it\n",
                      when, l.peakBeforeLimit, audio_check::toDb(l.peakBeforeLimit), l.samplesOverFullScaleBeforeLimit,
                      l.samplesLimited);
        out << line;
    };
    limiterLine("over the game's part", r.levelsBeforeStress);
    limiterLine("with the pile-up at the end", mixerLevels);
    if (levels.clippedSamples > 0) good = false;

    // While the switch is off nothing may come out, once the short glide down is over.
    const uint64_t glide = eng::kMixSampleRate / 100;
    float mutedPeak = 0.0f;
    uint64_t mutedFrames = 0;
    for (auto [from, to] : r.mutedSpans) {
        for (uint64_t f = from + glide; f < std::min<uint64_t>(to, levels.frames); ++f, ++mutedFrames)
            mutedPeak = std::max({mutedPeak, std::fabs(measured[2 * f]), std::fabs(measured[2 * f + 1])});
    }
    std::snprintf(line, sizeof line, "Sound switch off for %.2f s: peak of the output meanwhile %.6f\n",
                  static_cast<double>(mutedFrames) / eng::kMixSampleRate, mutedPeak);
    out << line;
    if (mutedFrames > 0 && mutedPeak > 0.0f) good = false;

    // Stopping a sound mid-wave must not leave a jump in the output: the largest
    // step from one sample to the next within 10 ms of each stop, and the typical step.
    double stepSum = 0.0;
    for (size_t i = 2; i < measured.size(); ++i) stepSum += std::pow(measured[i] - measured[i - 2], 2.0);
    const float typicalStep = static_cast<float>(std::sqrt(stepSum / static_cast<double>(measured.size())));
    float stopJump = 0.0f;
    std::string stopJumpAt = "-";
    for (const Recording::Event& e : r.events) {
        if (e.started || e.frame >= r.stressFrom) continue;
        for (uint64_t f = std::max<uint64_t>(e.frame, 1); f < std::min<uint64_t>(e.frame + 480, levels.frames); ++f) {
            for (size_t c = 0; c < 2; ++c) {
                const float jump = std::fabs(measured[2 * f + c] - measured[2 * (f - 1) + c]);
                if (jump > stopJump) {
                    stopJump = jump;
                    stopJumpAt = e.name + " at " + seconds(e.frame);
                }
            }
        }
    }
    std::snprintf(line, sizeof line,
                  "Largest sample-to-sample step within 10 ms of a stop: %.4f (%s); typical step %.4f\n", stopJump,
                  stopJumpAt.c_str(), typicalStep);
    out << line;

    out << "\nScript:\n";
    for (const auto& [frame, what] : r.steps) out << "  " << seconds(frame) << "  " << what << "\n";

    const auto all = audio_check::findStarts(measured, startsOf(r, levels.frames), r.sounds);
    std::vector<audio_check::StartFinding> findings, pileUp;
    for (const auto& f : all) (f.start.frame < r.stressFrom ? findings : pileUp).push_back(f);
    out << "\nNamed sounds (found = the sound's own level in the output as a share of its set volume):\n";
    for (const game::GameSoundEntry& entry : game::gameSoundList()) {
        const std::string name(entry.name);
        size_t starts = 0, heard = 0, measurable = 0, mutedStarts = 0, mutedSilent = 0;
        float lowest = 1e9f, highest = -1e9f;
        std::string first = "-";
        for (const auto& f : findings) {
            if (f.start.name != name) continue;
            if (starts++ == 0) first = seconds(f.start.frame);
            if (f.start.muted) {
                ++mutedStarts;
                mutedSilent += f.ok;
                continue;
            }
            if (!f.measurable) continue;
            ++measurable;
            heard += f.ok;
            lowest = std::min(lowest, f.foundLevel);
            highest = std::max(highest, f.foundLevel);
        }
        if (measurable == 0) lowest = highest = 0.0f;
        std::snprintf(
            line, sizeof line, "  %-15s started %3zu times, first at %-8s heard %3zu/%-3zu found %.2f..%.2f%s\n",
            name.c_str(), starts, first.c_str(), heard, measurable, lowest, highest,
            mutedStarts
                ? (" ; switch off: silent " + std::to_string(mutedSilent) + "/" + std::to_string(mutedStarts)).c_str()
                : "");
        out << line;
        if (starts == 0 || heard != measurable || mutedSilent != mutedStarts) {
            out << "    ^ " << (starts == 0 ? "never started" : "not always as expected") << "\n";
            good = false;
        }
    }
    out << "\nEvery start:\n";
    for (const auto& f : findings) {
        std::snprintf(line, sizeof line, "  %-9s %-15s %s window %5.0f ms  output %6.1f dBFS  found %5.2f  %s\n",
                      seconds(f.start.frame).c_str(), f.start.name.c_str(), f.start.muted ? "(off)" : "     ",
                      1000.0 * static_cast<double>(f.windowFrames) / eng::kMixSampleRate, f.windowRmsDb, f.foundLevel,
                      !f.measurable ? "cut off at once" : (f.ok ? "ok" : "NOT OK"));
        out << line;
    }
    out << "\nThe pile-up (every sound at once; shares below 1 are the limiter turning the sum down; the two drill "
           "pairs sound alike, so each also finds its twin and reads high):\n";
    for (const auto& f : pileUp) {
        std::snprintf(line, sizeof line, "  %-15s found %5.2f\n", f.start.name.c_str(), f.foundLevel);
        out << line;
    }
    out << "\n" << (good ? "RESULT: all good" : "RESULT: problems found") << "\n";
    return good;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: audio_check OUT_DIR [--disk]\n");
        return 2;
    }
    const fs::path out = argv[1];
    const bool disk = argc > 2 && std::string(argv[2]) == "--disk";
    fs::create_directories(out);
    const fs::path rawFile = out / "disk-output.raw";
    if (disk) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", rawFile.c_str(), 1);
        fs::remove(rawFile);
    } else {
        // No such driver: the device stays closed and every frame mixes its own share.
        setenv("SDL_AUDIODRIVER", "none", 1);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    const fs::path folder = out / "data";
    fs::remove_all(folder);
    game::Stores::open(folder);
    game::Stores::preferences().setInt("MoneyAmount", 5000); // enough for the buys of the script
    eng::rng().seed(2468);

    app::Content content;
    std::vector<eng::LoadError> errors;
    if (!app::loadContent(app::defaultDataRoot(), content, errors)) {
        for (auto& e : errors) eng::logError(e.text());
        return 1;
    }

    Recording recording;
    eng::Mixer& mixer = eng::gameMixer();
    mixer.setOutputTap([&recording](const float* data, size_t frames) {
        recording.output.insert(recording.output.end(), data, data + frames * 2);
    });
    eng::Mixer::Levels levels;
    std::string driver;
    {
        eng::Scene scene;
        SourceNames names(scene, recording);
        mixer.setSourceListener([&](const eng::Mixer::SourceEvent& e) {
            recording.events.push_back({names.nameOf(e.source), e.started, e.frame, switchedOff()});
        });
        app::prepareScene(scene, content);
        scene.system<eng::RenderSystem>()->setScreenSize(kScreen);
        driver = disk ? "the thread of SDL's disk audio driver" : "the frame loop";
        if (disk && !scene.system<eng::AudioSystem>()->deviceOpen()) {
            std::fprintf(stderr, "the disk audio driver did not open\n");
            return 1;
        }
        if (!scene.loadNow(0)) return 1;
        Player player(scene, recording, disk);
        std::printf("Playing the script (%s mixes):\n", driver.c_str());
        playTheScript(player);
        recording.levelsBeforeStress = mixer.levels();
        recording.stressFrom = mixer.framesMixed();
        startEverySoundAtOnce(player);
        mixer.setSourceListener({});
        scene.quit();
        levels = mixer.levels();
    } // the device closes with the scene's audio system: the disk file is complete
    mixer.setOutputTap({});
    game::Stores::close();
    fs::remove_all(folder);

    std::ostringstream text;
    std::vector<float> measured = recording.output;
    std::string source = "the mixer's output, mixed by " + driver;
    bool good = true;
    if (disk) {
        std::vector<float> file = readRaw(rawFile);
        const size_t silence = leadingSilenceOf(file, recording.output);
        file.erase(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(silence));
        const size_t common = std::min(file.size(), recording.output.size());
        size_t differing = 0;
        for (size_t i = 0; i < common; ++i) differing += file[i] != recording.output[i];
        char line[256];
        std::snprintf(line, sizeof line,
                      "Disk file %s: %.3f s of silence from before the device started, then %.2f s; the "
                      "mixer produced %.2f s; %zu of the common samples differ\n\n",
                      rawFile.c_str(), static_cast<double>(silence / 2) / eng::kMixSampleRate,
                      static_cast<double>(file.size() / 2) / eng::kMixSampleRate,
                      static_cast<double>(recording.output.size() / 2) / eng::kMixSampleRate, differing);
        text << line;
        if (differing > 0 || file.empty()) good = false;
        measured = file;
        source = "the file SDL's disk audio driver wrote, pulled in real time by its own thread";
    }
    good = report(recording, measured, source, levels, text) && good;
    const std::string wav = (out / "audio-check.wav").string();
    if (auto clip = eng::AudioClip::fromSamples("audio-check", 2, measured); clip) eng::saveWavFile(*clip, wav);
    std::ofstream(out / "audio-check.txt") << text.str();
    std::printf("\n%s\nWrote %s and %s\n", text.str().c_str(), wav.c_str(), (out / "audio-check.txt").c_str());
    return good ? 0 : 1;
}
