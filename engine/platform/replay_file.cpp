/*
 * Turns a recorded run into bytes and back. A recording is a preamble, a body and a checksum; the
 * body holds the header, a tagged record for each frame and an end record. The same functions
 * build these parts for ReplayWriter, which appends to a file while the game runs, and for
 * encodeReplay, which works in memory. decodeReplay checks version, length and checksum before a
 * Reader walks the body, and readReplay feeds it from a file. Fields carry no names, so writing
 * and reading functions must keep the same order and widths.
 */
#include "engine/platform/replay_file.h"

#include <zlib.h>

#include <bit>
#include <cmath>
#include <iterator>

namespace eng {

namespace {

// Preamble: the name, the version and the file's length; the checksum covers
// everything after it, so the length can be written last.
constexpr size_t kPreambleBytes = 8 + 4 + 8;
// The trailer is the checksum alone, so the shortest length decodeReplay accepts is 20 + 4 = 24
// bytes.
constexpr size_t kTrailerBytes = 4;
constexpr std::uint32_t kLongestText = 1u << 20;
// Days of play; anything larger is not one of ours.
constexpr std::uintmax_t kLargestFile = std::uintmax_t{1} << 30;

// Each record after the header opens with one of these bytes, so no frame count is needed up front
// and a writer can append until the run ends.
constexpr char kFrameTag = 'F';
constexpr char kEndTag = 'E';
// Bits of a frame's flag byte, telling which optional fields follow: a frame with a stick and a
// check has 1 | 4 = 5.
constexpr unsigned kHasStick = 1, kHasScreen = 2, kHasCheck = 4;

// These numbers go into the file, so reordering the kinds or inserting one changes how existing
// recordings read.
enum class ValueKind : std::uint8_t { Bool, Int, Float, Text };

// ---- writing ----

void putU8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }

// Shifts the lowest byte out first, so the file does not depend on the machine's byte order: 258
// as a 32-bit value becomes 2, 1, 0, 0. Signed values and floats are turned into unsigned ones by
// the callers.
template <class T>
void putLittle(std::string& out, T v) {
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putU32(std::string& out, std::uint32_t v) { putLittle(out, v); }
void putU64(std::string& out, std::uint64_t v) { putLittle(out, v); }
void putI32(std::string& out, std::int32_t v) { putLittle(out, static_cast<std::uint32_t>(v)); }
// Floats travel as their exact bits: a replay must see the very same step.
void putF32(std::string& out, float v) { putLittle(out, std::bit_cast<std::uint32_t>(v)); }

// The length goes in front, so a text may hold any byte, zero included; an empty text takes 4
// bytes.
void putText(std::string& out, std::string_view text) {
    putU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

void putValue(std::string& out, const StoredValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) {
        putU8(out, static_cast<std::uint8_t>(ValueKind::Bool));
        putU8(out, *b ? 1 : 0);
    } else if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
        putU8(out, static_cast<std::uint8_t>(ValueKind::Int));
        putI32(out, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        putU8(out, static_cast<std::uint8_t>(ValueKind::Float));
        putF32(out, *f);
    } else {
        // Reached by elimination: a further type in StoredValue needs its own branch above, or
        // std::get throws here.
        putU8(out, static_cast<std::uint8_t>(ValueKind::Text));
        putText(out, std::get<std::string>(value));
    }
}

std::string headerBytes(const ReplayHeader& h) {
    std::string out;
    putU64(out, h.seed);
    putI32(out, h.width);
    putI32(out, h.height);
    putText(out, h.scene);
    putU64(out, h.dataHash);
    putU32(out, static_cast<std::uint32_t>(h.stores.size()));
    for (const ReplayStore& store : h.stores) {
        putText(out, store.name);
        // Kept apart from the entry count, so a store that was absent stays distinct from one that
        // was there but empty.
        putU8(out, store.present ? 1 : 0);
        putU32(out, static_cast<std::uint32_t>(store.entries.size()));
        for (const auto& [key, value] : store.entries) {
            putText(out, key);
            putValue(out, value);
        }
    }
    return out;
}

// A frame without optional fields or events takes 10 bytes: tag, flags, a 4-byte step and a 4-byte
// event count. A touch event adds 13 and a key event 2. The tag is read by decodeReplay, the rest
// by readFrame in this order.
std::string frameBytes(const ReplayFrame& f) {
    std::string out;
    putU8(out, kFrameTag);
    putU8(out, static_cast<std::uint8_t>((f.stick ? kHasStick : 0) | (f.screen ? kHasScreen : 0) |
                                         (f.check ? kHasCheck : 0)));
    putF32(out, f.step);
    if (f.stick) {
        putF32(out, f.stick->x);
        putF32(out, f.stick->y);
    }
    if (f.screen) {
        putF32(out, f.screen->x);
        putF32(out, f.screen->y);
    }
    putU32(out, static_cast<std::uint32_t>(f.events.size()));
    for (const InputEvent& e : f.events) {
        putU8(out, static_cast<std::uint8_t>(e.kind));
        switch (e.kind) {
            case InputEvent::Kind::Down:
            case InputEvent::Kind::Move:
            case InputEvent::Kind::Up:
                putI32(out, e.fingerId);
                putF32(out, e.pixel.x);
                putF32(out, e.pixel.y);
                break;
            case InputEvent::Kind::KeyDown:
            case InputEvent::Kind::KeyUp:
                putU8(out, static_cast<std::uint8_t>(e.key));
                break;
            case InputEvent::Kind::PadDown:
            case InputEvent::Kind::PadUp:
                putU8(out, static_cast<std::uint8_t>(e.button));
                break;
            case InputEvent::Kind::FocusLost:
            case InputEvent::Kind::FocusGained:
                break; // the kind says it all
        }
    }
    if (f.check) putU64(out, *f.check);
    return out;
}

// The frame count repeats what the frame records already show, which lets decodeReplay notice when
// the two disagree.
std::string endBytes(std::uint32_t frames, const ReplaySummary& end) {
    std::string out;
    putU8(out, kEndTag);
    putU32(out, frames);
    putU32(out, static_cast<std::uint32_t>(end.size()));
    for (const auto& [name, value] : end) {
        putText(out, name);
        putText(out, value);
    }
    return out;
}

// All fields have a fixed size, so finish can overwrite the preamble that begin wrote without
// moving the body.
std::string preambleBytes(std::uint64_t length) {
    std::string out(kReplayMagic);
    putU32(out, kReplayVersion);
    putU64(out, length);
    return out;
}

// Continues a running checksum: the sum of A, passed in with B, gives the sum of A and B joined.
// ReplayWriter can therefore add records as they come while decodeReplay sums the body in one go.
// Empty bytes leave crc unchanged, so crcOf(0, {}) is 0, the starting value.
std::uint32_t crcOf(std::uint32_t crc, std::string_view bytes) {
    // zlib's crc32 takes lengths as uInt; recordings are read whole, but stay safe for any size.
    while (!bytes.empty()) {
        const size_t piece = std::min<size_t>(bytes.size(), 1u << 30);
        crc = static_cast<std::uint32_t>(
            crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(piece)));
        bytes.remove_prefix(piece);
    }
    return crc;
}

// ---- reading ----

class Reader {
public:
    // Errors stick: after the first failure the position stays put, numbers read as 0 and texts as
    // empty, so callers can read several fields in a row and check once. The offset must not lie
    // past the end, or left() would wrap around.
    explicit Reader(std::string_view bytes, size_t offset) : bytes_(bytes), at_(offset) {}

    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    size_t at() const { return at_; }
    bool atEnd() const { return at_ >= bytes_.size(); }
    size_t left() const { return bytes_.size() - at_; }

    // Later problems are dropped, since the zeros read after a failure may trip checks of their
    // own and hide the real cause.
    void fail(const std::string& what) {
        if (problem_.empty()) problem_ = what + " at byte " + std::to_string(at_);
    }

    std::uint8_t u8() { return static_cast<std::uint8_t>(little<1>()); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(little<4>()); }
    std::uint64_t u64() { return little<8>(); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() { return std::bit_cast<float>(u32()); }
    // NaN has to be caught here, because it would slip through comparisons such as the stick's
    // std::abs(x) > 1.0f.
    float finite() {
        const float v = f32();
        if (!std::isfinite(v)) fail("a number that is not finite");
        return v;
    }
    std::string text() {
        const std::uint32_t size = u32();
        if (failed()) return {};
        // Checked before the string is made, so a damaged length cannot ask for a huge allocation.
        if (size > kLongestText || size > left()) {
            fail("a text longer than the file");
            return {};
        }
        std::string out(bytes_.substr(at_, size));
        at_ += size;
        return out;
    }
    // A count of items of at least `itemBytes` each, none of which can be past the end.
    std::uint32_t count(size_t itemBytes) {
        // The product is taken in 64 bits, because a large count times 9 could wrap in 32 and
        // pass. A failure returns 0, so the caller's loop does not start.
        const std::uint32_t n = u32();
        if (!failed() && static_cast<std::uint64_t>(n) * itemBytes > left()) fail("a count larger than the file");
        return failed() ? 0 : n;
    }

private:
    template <size_t N>
    std::uint64_t little() {
        if (failed()) return 0;
        if (left() < N) {
            fail("the end of the data");
            return 0;
        }
        std::uint64_t v = 0;
        // Goes through unsigned char first: where char is signed, a byte of 0xFF would widen to
        // all ones and spoil the bytes above it.
        for (size_t i = 0; i < N; ++i) v |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
        at_ += N;
        return v;
    }

    std::string_view bytes_;
    size_t at_;
    std::string problem_;
};

StoredValue readValue(Reader& r) {
    const std::uint8_t kind = r.u8();
    // The enum has a fixed underlying type, so casting any byte to it is defined; a byte that
    // names no kind matches no case and reaches the failure below the switch.
    switch (static_cast<ValueKind>(kind)) {
        case ValueKind::Bool: {
            const std::uint8_t b = r.u8();
            if (b > 1) r.fail("a yes/no value that is neither");
            return StoredValue{b == 1};
        }
        case ValueKind::Int:
            return StoredValue{r.i32()};
        case ValueKind::Float:
            return StoredValue{r.f32()}; // stores may hold any float the player wrote
        case ValueKind::Text:
            return StoredValue{r.text()};
    }
    r.fail("an unknown kind of stored value");
    return StoredValue{false};
}

void readHeader(Reader& r, ReplayHeader& h) {
    h.seed = r.u64();
    h.width = r.i32();
    h.height = r.i32();
    if (!r.failed() && (h.width <= 0 || h.height <= 0)) r.fail("a screen size that is not positive");
    h.scene = r.text();
    h.dataHash = r.u64();
    // The smallest store is an empty name's 4-byte length, the flag and a 4-byte entry count. With
    // 100 bytes left, 11 stores pass (99 bytes) and 12 do not.
    const std::uint32_t stores = r.count(4 + 1 + 4);
    for (std::uint32_t s = 0; s < stores && !r.failed(); ++s) {
        ReplayStore store;
        store.name = r.text();
        const std::uint8_t present = r.u8();
        if (present > 1) r.fail("a store flag that is neither yes nor no");
        store.present = present == 1;
        // The smallest entry is an empty key's 4-byte length, a kind byte and a Bool's single
        // byte.
        const std::uint32_t entries = r.count(4 + 1 + 1);
        for (std::uint32_t e = 0; e < entries && !r.failed(); ++e) {
            std::string key = r.text();
            StoredValue value = readValue(r);
            store.entries.emplace_back(std::move(key), std::move(value));
        }
        // A store cut short by a failure is added too; decodeReplay then discards the whole
        // replay.
        h.stores.push_back(std::move(store));
    }
}

void readFrame(Reader& r, ReplayFrame& f) {
    const std::uint8_t flags = r.u8();
    // An unknown bit could announce a field of unknown size, and everything after it would be read
    // out of place.
    if (flags & ~(kHasStick | kHasScreen | kHasCheck)) r.fail("unknown frame flags");
    f.step = r.finite();
    // runWindowed clamps its steps to 0.1, well inside this range; runHeadless records the frame
    // time it was given.
    if (!r.failed() && !(f.step >= 0.0f && f.step <= 1.0f)) r.fail("a frame step outside 0 to 1 second");
    if (flags & kHasStick) {
        const float x = r.finite();
        const float y = r.finite();
        if (!r.failed() && (std::abs(x) > 1.0f || std::abs(y) > 1.0f)) r.fail("stick axes outside -1 to 1");
        f.stick = Vec2(x, y);
    }
    if (flags & kHasScreen) {
        const float w = r.finite();
        const float h = r.finite();
        if (!r.failed() && !(w > 0.0f && h > 0.0f)) r.fail("a screen size that is not positive");
        f.screen = Vec2(w, h);
    }
    const std::uint32_t events = r.count(2);
    for (std::uint32_t i = 0; i < events && !r.failed(); ++i) {
        InputEvent e;
        const std::uint8_t kind = r.u8();
        // Tested before the cast, with FocusGained taken as the highest kind: one added after it
        // is refused until this bound moves too.
        if (kind > static_cast<std::uint8_t>(InputEvent::Kind::FocusGained)) {
            r.fail("an unknown kind of input");
            break;
        }
        e.kind = static_cast<InputEvent::Kind>(kind);
        switch (e.kind) {
            case InputEvent::Kind::Down:
            case InputEvent::Kind::Move:
            case InputEvent::Kind::Up:
                e.fingerId = r.i32();
                if (!r.failed() && e.fingerId < 0) r.fail("a negative finger number");
                e.pixel.x = r.finite();
                e.pixel.y = r.finite();
                break;
            case InputEvent::Kind::KeyDown:
            case InputEvent::Kind::KeyUp: {
                const std::uint8_t key = r.u8();
                // Keys are stored by their enum value, so recordings depend on the order of Key.
                // Reading goes on after the failure, but the event disappears with the rest of the
                // replay.
                if (key >= static_cast<std::uint8_t>(Key::Count)) r.fail("an unknown key");
                e.key = static_cast<Key>(key);
                break;
            }
            case InputEvent::Kind::PadDown:
            case InputEvent::Kind::PadUp: {
                const std::uint8_t button = r.u8();
                if (button >= static_cast<std::uint8_t>(PadButton::Count)) r.fail("an unknown controller button");
                e.button = static_cast<PadButton>(button);
                break;
            }
            case InputEvent::Kind::FocusLost:
            case InputEvent::Kind::FocusGained:
                break;
        }
        f.events.push_back(e);
    }
    if (flags & kHasCheck) f.check = r.u64();
}

} // namespace

// ---- ReplayWriter ----

ReplayWriter::~ReplayWriter() {
    // An unfinished recording keeps its zero length, which tells a reader it was cut short.
    if (out_.is_open()) flush();
}

bool ReplayWriter::begin(const std::filesystem::path& file, const ReplayHeader& header, std::string& error) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + file.string();
        return false;
    }
    const std::string preamble = preambleBytes(0);
    // Written directly rather than through put, which keeps the preamble out of the checksum;
    // length_ still has to count it.
    out_.write(preamble.data(), static_cast<std::streamsize>(preamble.size()));
    length_ = preamble.size();
    crc_ = crcOf(0, {});
    frames_ = 0;
    put(headerBytes(header));
    flush();
    return static_cast<bool>(out_);
}

void ReplayWriter::frame(const ReplayFrame& frame) {
    // Before begin and after finish there is no open file, and frames are dropped silently.
    if (!out_.is_open()) return;
    put(frameBytes(frame));
    ++frames_;
    // Gathers 64 KiB before writing, so most frames cost no disk access. At 10 bytes for a quiet
    // frame that is 6554 frames, about 109 seconds at 60 a second, which is also what a crash can
    // lose.
    if (pending_.size() >= (64u << 10)) flush();
}

bool ReplayWriter::finish(const ReplaySummary& end, std::string& error) {
    if (!out_.is_open()) {
        error = "no recording was begun";
        return false;
    }
    // The end record must be part of the checksum, and the pending bytes must be out before the
    // trailer, which goes straight to the file.
    put(endBytes(frames_, end));
    flush();
    std::string trailer;
    putU32(trailer, crc_);
    out_.write(trailer.data(), static_cast<std::streamsize>(trailer.size()));
    // The trailer counts towards the length but not towards the checksum it holds.
    length_ += trailer.size();
    // The length goes in last: until then the file reads as unfinished.
    const std::string preamble = preambleBytes(length_);
    out_.seekp(0);
    out_.write(preamble.data(), static_cast<std::streamsize>(preamble.size()));
    out_.close();
    // Stream errors stick, so a write that failed in an earlier flush shows up here as well as a
    // failed close.
    if (out_.fail()) {
        error = "the recording could not be written completely";
        return false;
    }
    return true;
}

void ReplayWriter::put(std::string_view bytes) {
    // Checksum and length run ahead of the file: they already cover bytes still waiting in
    // pending_.
    crc_ = crcOf(crc_, bytes);
    length_ += bytes.size();
    pending_.append(bytes);
}

void ReplayWriter::flush() {
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    // Passes the stream's own buffer on to the system, so these bytes outlive a crash of the game.
    out_.flush();
    pending_.clear();
}

// ---- whole files ----

std::string encodeReplay(const Replay& replay) {
    // Gives the layout ReplayWriter produces, but with the length known from the start: a body of
    // 100 bytes makes 20 + 100 + 4 = 124.
    std::string body = headerBytes(replay.header);
    for (const ReplayFrame& f : replay.frames) body += frameBytes(f);
    body += endBytes(static_cast<std::uint32_t>(replay.frames.size()), replay.end);
    std::string out = preambleBytes(kPreambleBytes + body.size() + kTrailerBytes);
    out += body;
    putU32(out, crcOf(crcOf(0, {}), body));
    return out;
}

bool decodeReplay(std::string_view bytes, Replay& out, std::string& error) {
    // Compares only as much of the name as there is, so a file holding just its first three bytes
    // is reported as truncated, not as foreign. An empty file counts as foreign.
    const std::string_view magic = bytes.substr(0, std::min(bytes.size(), kReplayMagic.size()));
    if (magic != kReplayMagic.substr(0, magic.size()) || bytes.empty()) {
        error = "not a Drillwright recording (it does not begin with " + std::string(kReplayMagic) + ")";
        return false;
    }
    if (bytes.size() < kPreambleBytes) {
        error = "the recording is truncated: " + std::to_string(bytes.size()) + " bytes, too short for its header";
        return false;
    }
    Reader preamble(bytes, kReplayMagic.size());
    const std::uint32_t version = preamble.u32();
    const std::uint64_t length = preamble.u64();
    // Comes before the length is judged, since another version may lay out its bytes differently.
    if (version != kReplayVersion) {
        error = "the recording is in format version " + std::to_string(version) + "; this game reads version " +
            std::to_string(kReplayVersion);
        return false;
    }
    if (length == 0) {
        error = "the recording was never finished (the game stopped while it was recording)";
        return false;
    }
    if (bytes.size() < length) {
        error = "the recording is truncated: " + std::to_string(bytes.size()) + " of its " + std::to_string(length) +
            " bytes are there";
        return false;
    }
    if (length < kPreambleBytes + kTrailerBytes) {
        error = "the recording is damaged: it says it is " + std::to_string(length) + " bytes long, less than its header";
        return false;
    }
    if (bytes.size() > length) {
        error = "the recording is damaged: it should be " + std::to_string(length) + " bytes long but is " +
            std::to_string(bytes.size());
        return false;
    }
    // The checks above leave bytes.size() equal to length and at least 24, so this subtraction
    // cannot wrap.
    const std::string_view body = bytes.substr(kPreambleBytes, bytes.size() - kPreambleBytes - kTrailerBytes);
    Reader trailer(bytes, bytes.size() - kTrailerBytes);
    if (crcOf(crcOf(0, {}), body) != trailer.u32()) {
        error = "the recording is damaged: its checksum does not match its contents";
        return false;
    }

    // From here on the bytes are what a writer wrote; a problem means a writer of this version erred.
    Replay replay;
    // Starts at 0 within the body, so positions in its messages count from the first byte after
    // the preamble. The result is gathered in a local replay, which leaves out untouched on
    // failure.
    Reader r(body, 0);
    readHeader(r, replay.header);
    bool ended = false;
    // Stops at the end record; bytes behind it stay unread and are reported by the atEnd check
    // after the loop.
    while (!r.failed() && !r.atEnd() && !ended) {
        const char tag = static_cast<char>(r.u8());
        if (tag == kFrameTag) {
            ReplayFrame f;
            readFrame(r, f);
            replay.frames.push_back(std::move(f));
        } else if (tag == kEndTag) {
            const std::uint32_t frames = r.u32();
            if (!r.failed() && frames != replay.frames.size()) r.fail("an end that counts other frames than there are");
            // The smallest pair is two empty texts with a 4-byte length each.
            const std::uint32_t values = r.count(8);
            for (std::uint32_t i = 0; i < values && !r.failed(); ++i) {
                std::string name = r.text();
                std::string value = r.text();
                replay.end.emplace_back(std::move(name), std::move(value));
            }
            ended = true;
        } else {
            r.fail("an unknown record");
        }
    }
    if (!r.failed() && !ended) r.fail("no end record");
    if (!r.failed() && !r.atEnd()) r.fail("data after the end record");
    if (r.failed()) {
        error = "the recording is damaged: " + r.problem();
        return false;
    }
    out = std::move(replay);
    return true;
}

bool readReplay(const std::filesystem::path& file, Replay& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the recording " + file.string();
        return false;
    }
    // The name first: a large file of another kind is not read whole to find out.
    std::string bytes(kReplayMagic.size(), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    // Without a full match only these first bytes go to decodeReplay, which words the refusal.
    if (bytes.size() == kReplayMagic.size() && bytes == kReplayMagic) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (!ec && size > kLargestFile) {
            error = file.string() + ": " + std::to_string(size) + " bytes is too large for a recording";
            return false;
        }
        bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A file shorter than the name sets eofbit and failbit but not badbit, so it goes on to
    // decodeReplay; only a real read error ends here.
    if (in.bad()) {
        error = "cannot read the recording " + file.string();
        return false;
    }
    if (!decodeReplay(bytes, out, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

} // namespace eng
