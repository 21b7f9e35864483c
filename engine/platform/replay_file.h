#pragma once
// A recording of play: what a run started from (seed, screen, scene, the data's
// hash, every stored value) and, frame by frame, the time step and the input the
// frame saw, closed by a summary of the end state. Playing the frames back on the
// same start gives the same run. The byte layout is in docs/replay-format.md.
//
// ReplayWriter streams a recording to a file as it is made (a killed game leaves
// a file that says it was never finished); readReplay checks a file whole before
// anything plays: its name, its version, its length and its checksum.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/input_state.h"
#include "engine/core/math.h"
#include "engine/storage/stored_value.h"

namespace eng {

inline constexpr std::string_view kReplayMagic = "DWREPLAY";
inline constexpr std::uint32_t kReplayVersion = 1;

// One store as it was when the recording began.
struct ReplayStore {
    std::string name; // which store ("preferences", "save")
    bool present = true; // a store that can be absent as a whole (the save file)
    std::vector<std::pair<std::string, StoredValue>> entries;
    bool operator==(const ReplayStore&) const = default;
};

struct ReplayHeader {
    std::uint64_t seed = 0; // of the random source
    int width = 0; // screen size at the start, pixels
    int height = 0;
    std::string scene; // the starting scene's name
    std::uint64_t dataHash = 0; // of the game data the recording was made with
    std::vector<ReplayStore> stores;
    bool operator==(const ReplayHeader&) const = default;
};

struct ReplayFrame {
    float step = 0.0f; // the frame's real time step, seconds
    std::vector<InputEvent> events; // the frame's input calls, in order
    std::optional<Vec2> stick; // the stick's new axes when they changed this frame
    std::optional<Vec2> screen; // the new screen size when it changed this frame
    std::optional<std::uint64_t> check; // a hash of the state after the frame ran
    bool operator==(const ReplayFrame&) const = default;
};

// The end state, as named values in a fixed order ("money" = "1250").
using ReplaySummary = std::vector<std::pair<std::string, std::string>>;
// A hash of the state that matters, taken after a frame: equal hashes, same run so far.
using ReplayStateProbe = std::function<std::uint64_t()>;

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    ReplaySummary end;
    bool operator==(const Replay&) const = default;
};

class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Creates the file and writes the header; false with the reason when it cannot.
    bool begin(const std::filesystem::path& file, const ReplayHeader& header, std::string& error);
    void frame(const ReplayFrame& frame);
    // Writes the end summary, the checksum and the length; false when the disk refused.
    bool finish(const ReplaySummary& end, std::string& error);
    bool open() const { return out_.is_open(); }

private:
    void put(std::string_view bytes);
    void flush();

    std::ofstream out_;
    std::string pending_; // written out in large pieces
    std::uint32_t crc_ = 0;
    std::uint64_t length_ = 0;
    std::uint32_t frames_ = 0;
};

// The whole file's bytes; what ReplayWriter writes for the same recording.
std::string encodeReplay(const Replay& replay);
// False with a message for the player (truncated, damaged, another version, not a
// recording at all); out is complete only on success.
bool decodeReplay(std::string_view bytes, Replay& out, std::string& error);
bool readReplay(const std::filesystem::path& file, Replay& out, std::string& error);

} // namespace eng
