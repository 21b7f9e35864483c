// Recordings: any bytes are either refused with a reason or read into a recording
// that writes back to the very same bytes (the format has one spelling of each
// recording). An input whose first byte is odd is taken as the part behind the
// checksum, wrapped in a fitting name, version, length and checksum, so the
// reader's record checks are reached and not only its checksum.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/platform/replay_file.h"

namespace {

void putLittle(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string wrapped(std::string_view body) {
    std::string out(eng::kReplayMagic);
    putLittle(out, eng::kReplayVersion, 4);
    putLittle(out, out.size() + 8 + body.size() + 4, 8);
    out.append(body);
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()),
                            static_cast<uInt>(body.size()));
    putLittle(out, crc, 4);
    return out;
}

eng::Replay sample() {
    eng::Replay r;
    r.header.seed = 42;
    r.header.width = 540;
    r.header.height = 960;
    r.header.scene = "workshop";
    r.header.stores = {{"preferences", true, {{"MoneyAmount", eng::StoredValue{std::int32_t{500}}}}},
                       {"save", true, {{"TutorialParts", eng::StoredValue{std::int32_t{2}}}}}};
    eng::ReplayFrame f;
    f.step = 1.0f / 60.0f;
    f.events = {{eng::InputEvent::Kind::Down, 0, {100.0f, 200.0f}, eng::Key::Left},
                {eng::InputEvent::Kind::KeyDown, 0, {0.0f, 0.0f}, eng::Key::Space}};
    f.stick = eng::Vec2(0.0f, -1.0f);
    f.check = 7;
    r.frames = {f, f};
    r.end = {{"money", "500"}};
    return r;
}

} // namespace

// With DRILL_FUZZ_WRITE_SEEDS=FOLDER, first writes a recording both ways into FOLDER.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* seeds = std::getenv("DRILL_FUZZ_WRITE_SEEDS");
    if (!seeds) return 0;
    const std::string file = eng::encodeReplay(sample());
    std::ofstream(std::filesystem::path(seeds) / "whole", std::ios::binary) << std::string(1, '\0') << file;
    std::ofstream(std::filesystem::path(seeds) / "body", std::ios::binary)
        << std::string(1, '\1') << file.substr(20, file.size() - 24);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes = (data[0] & 1) ? wrapped(rest) : std::string(rest);
    eng::Replay replay;
    std::string error;
    if (!eng::decodeReplay(bytes, replay, error)) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    if (eng::encodeReplay(replay) != bytes) std::abort(); // read back, it writes the same bytes
    return 0;
}
