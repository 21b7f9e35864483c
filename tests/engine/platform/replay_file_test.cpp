// Recordings on disk: what is written reads back the same, bit for bit, and
// anything else (cut short, changed, of another version, not a recording at all)
// is refused with a reason, never half read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <unistd.h>

#include "engine/platform/replay_file.h"

using namespace eng;

namespace {

// The recording most tests start from. Later tests reach into it by position: the first frame has
// the screen and a key press as its third event, the second has the stick and a controller press
// as its fourth, and the third has no optional part at all. Reordering frames or events means
// changing those tests too.
Replay sample() {
    Replay r;
    // Bits are set above the lower 32, so a seed cut short on its way through the file would not
    // compare equal.
    r.header.seed = 0xfeedbeefcafe1234ull;
    r.header.width = 540;
    r.header.height = 960;
    r.header.scene = "workshop";
    r.header.dataHash = 0x0123456789abcdefull;
    // Two stores with different flags hold one value each of float, 32-bit integer, string and
    // bool. The string has bytes above 0x7F, which must come back unchanged.
    r.header.stores = {
        {"preferences", true,
         {{"Highscore", StoredValue{12.375f}}, {"MoneyAmount", StoredValue{std::int32_t{-7}}},
          {"_language", StoredValue{std::string("pt\xc3\xa3o")}}}},
        {"save", false, {{"SecondTimeGem", StoredValue{true}}}},
    };
    ReplayFrame first;
    first.step = 1.0f / 60.0f;
    first.events = {{InputEvent::Kind::Down, 0, {10.5f, 20.25f}, Key::Left},
                    {InputEvent::Kind::Move, 0, {11.0f, 22.0f}, Key::Left},
                    {InputEvent::Kind::KeyDown, 0, {0.0f, 0.0f}, Key::Space}};
    first.screen = Vec2(1080.0f, 1920.0f);
    ReplayFrame second;
    second.step = 0.0371f;
    second.events = {{InputEvent::Kind::Down, 3, {5.0f, 6.0f}, Key::Left},
                     {InputEvent::Kind::Up, 0, {11.0f, 22.0f}, Key::Left},
                     {InputEvent::Kind::KeyUp, 0, {0.0f, 0.0f}, Key::Tab},
                     {InputEvent::Kind::PadDown, 0, {0.0f, 0.0f}, Key::Left, PadButton::Start},
                     {InputEvent::Kind::FocusLost},
                     {InputEvent::Kind::FocusGained},
                     {InputEvent::Kind::PadUp, 0, {0.0f, 0.0f}, Key::Left, PadButton::Back}};
    // An axis at exactly -1 is still within reach and must be accepted; 1.5 is refused in the last
    // test.
    second.stick = Vec2(-0.5f, -1.0f);
    second.check = 0xabcdef0011223344ull;
    ReplayFrame idle; // nothing happened but time
    idle.step = 0.1f;
    r.frames = {first, second, idle};
    r.end = {{"money", "1250"}, {"depth", "12.5"}};
    return r;
}

// Success returns a text of its own, so a test that searches for a reason fails and shows that the
// bytes were accepted.
std::string decodeError(std::string_view bytes) {
    Replay out;
    std::string error;
    if (decodeReplay(bytes, out, error)) return "(read as a recording)";
    return error;
}

// The sum leaves out the first 20 bytes and the last 4, where it is stored itself: in a file of
// 100 bytes it covers the 76 bytes from 20 to 95. The file must be at least 24 bytes long, or the
// length below wraps around.
std::uint32_t crcOfBody(const std::string& file) {
    const std::string_view body = std::string_view(file).substr(20, file.size() - 24);
    return static_cast<std::uint32_t>(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
}

// A body change a writer of this version could never make, with the checksum made to fit it.
std::string withFittingChecksum(std::string file) {
    const std::uint32_t crc = crcOfBody(file);
    // The sum is stored low byte first, so 0x11223344 becomes 44 33 22 11. Those four bytes are
    // not part of what was summed, so writing them does not change the result.
    for (int i = 0; i < 4; ++i) file[file.size() - 4 + static_cast<size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    return file;
}

// The process id keeps test runs going on at the same time from writing to each other's files.
std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".rec");
}

// A file that cannot be opened gives an empty string, which then fails the comparison with the
// expected bytes.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ReplayFile, EveryPartOfARecordingReadsBackExactly) {
    const Replay original = sample();
    Replay back;
    std::string error;
    ASSERT_TRUE(decodeReplay(encodeReplay(original), back, error)) << error;
    EXPECT_EQ(back, original);
    EXPECT_EQ(back.frames[0].step, original.frames[0].step) << "the step's very bits";
    // Parts that were absent must come back absent, not as a zero stick or a zero check.
    EXPECT_FALSE(back.frames[2].stick.has_value());
    EXPECT_FALSE(back.frames[2].check.has_value());
}

TEST(ReplayFile, AnEmptyRecordingReadsBackToo) {
    Replay empty;
    // The size has to be set even here, because a width of zero is refused on reading.
    empty.header.width = 64;
    empty.header.height = 64;
    Replay back;
    std::string error;
    ASSERT_TRUE(decodeReplay(encodeReplay(empty), back, error)) << error;
    EXPECT_EQ(back, empty);
}

TEST(ReplayFile, TheStreamingWriterWritesTheBytesOfTheWholeFile) {
    const Replay original = sample();
    const auto file = tempFile("replay-writer");
    {
        // The inner block destroys the writer before the file is read back.
        ReplayWriter writer;
        std::string error;
        ASSERT_TRUE(writer.begin(file, original.header, error)) << error;
        for (const ReplayFrame& f : original.frames) writer.frame(f);
        ASSERT_TRUE(writer.finish(original.end, error)) << error;
    }
    // Equal bytes tie the two ways of writing together, so what the other tests find out about
    // encodeReplay's output holds for streamed files too.
    EXPECT_EQ(slurp(file), encodeReplay(original));
    Replay back;
    std::string error;
    EXPECT_TRUE(readReplay(file, back, error)) << error;
    EXPECT_EQ(back, original);
    std::filesystem::remove(file);
}

TEST(ReplayFile, ARecordingTheGameNeverFinishedSaysSo) {
    const auto file = tempFile("replay-unfinished");
    {
        ReplayWriter writer;
        std::string error;
        ASSERT_TRUE(writer.begin(file, sample().header, error)) << error;
        // One frame is written and the block ends without a call to finish, as when the program
        // dies in mid-run.
        writer.frame(sample().frames[0]);
    } // the game stopped here
    Replay back;
    std::string error;
    EXPECT_FALSE(readReplay(file, back, error));
    EXPECT_NE(error.find("never finished"), std::string::npos) << error;
    // Decoding sees bytes only, so the path can only come from readReplay.
    EXPECT_NE(error.find(file.string()), std::string::npos) << "the message names the file: " << error;
    std::filesystem::remove(file);
}

TEST(ReplayFile, AMissingFileIsNamed) {
    Replay back;
    std::string error;
    EXPECT_FALSE(readReplay("/nonexistent/folder/run.rec", back, error));
    EXPECT_NE(error.find("/nonexistent/folder/run.rec"), std::string::npos) << error;
}

TEST(ReplayFile, ForeignFilesAreNotTakenForRecordings) {
    const char pngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0";
    // The length is given because the text holds zero bytes: from the pointer alone the string
    // would end after 8 bytes. The 1 taken off is the literal's closing zero.
    const std::string png(pngStart, sizeof pngStart - 1);
    const std::vector<std::string> foreign = {
        "",
        png,
        "Drillwright replay, honest!\nseed=4\n",
        std::string(4096, '\0'),
        "DWREPLAX" + std::string(64, '\1'),
    };
    for (const std::string& bytes : foreign)
        EXPECT_NE(decodeError(bytes).find("not a Drillwright recording"), std::string::npos)
            << "for " << bytes.size() << " bytes: " << decodeError(bytes);
}

TEST(ReplayFile, AnotherVersionIsRefusedByNumber) {
    std::string file = encodeReplay(sample());
    // The version lies before the part that is summed, so it can be changed without making a new
    // checksum.
    file[8] = 2; // the version's low byte
    EXPECT_NE(decodeError(file).find("format version 2; this game reads version 1"), std::string::npos)
        << decodeError(file);
    file[8] = 0;
    // Byte 11 belongs to the version as well, so a reader that looked at the low byte alone would
    // not pass here.
    file[11] = '\x7f';
    EXPECT_NE(decodeError(file).find("format version"), std::string::npos) << decodeError(file);
}

TEST(ReplayFile, EveryCutShortFileIsRefused) {
    const std::string file = encodeReplay(sample());
    // Each proper beginning of the file is tried. From one byte on the answer must be that it is
    // truncated, even where the cut falls inside the opening mark; only the empty file may be
    // called foreign.
    for (size_t size = 0; size < file.size(); ++size) {
        const std::string error = decodeError(std::string_view(file).substr(0, size));
        const bool named = error.find("truncated") != std::string::npos ||
            (size == 0 && error.find("not a Drillwright recording") != std::string::npos);
        EXPECT_TRUE(named) << "cut to " << size << " bytes: " << error;
    }
}

TEST(ReplayFile, EveryChangedByteIsRefused) {
    const std::string file = encodeReplay(sample());
    for (size_t at = 0; at < file.size(); ++at) {
        // The lowest bit, the highest bit and all bits at once; none of the three is zero, so the
        // byte really changes. The checksum does not cover the first 20 bytes, so changes there
        // have to be caught by other checks.
        for (unsigned char flip : {0x01u, 0x80u, 0xFFu}) {
            std::string changed = file;
            changed[at] = static_cast<char>(static_cast<unsigned char>(changed[at]) ^ flip);
            const std::string error = decodeError(changed);
            EXPECT_NE(error, "(read as a recording)") << "byte " << at << " ^ " << flip;
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(ReplayFile, DataAfterTheEndIsDamage) {
    const std::string file = encodeReplay(sample()) + "x";
    EXPECT_NE(decodeError(file).find("damaged"), std::string::npos) << decodeError(file);
}

// Checksummed but impossible contents (a writer's bug, or a crafted file) are still refused.
TEST(ReplayFile, ImpossibleContentsUnderAFittingChecksumAreRefused) {
    const std::string file = encodeReplay(sample());
    // Where the first frame begins: after the preamble and the header, which is all a
    // recording without frames has before its end record (9 bytes) and checksum (4).
    const size_t frame = encodeReplay(Replay{sample().header, {}, {}}).size() - 9 - 4;
    // If the size of the end record or the checksum changes, the offset above is wrong; this stops
    // the test before it alters unrelated bytes.
    ASSERT_EQ(file[frame], 'F');
    // Counted from the tag, the flags are at 1, the step at 2, the screen at 6, the event count at
    // 14 and the kind of the first event at 18. The count's row changes byte 17, its highest, so 3
    // events become 0x70000003, or 1,879,048,195.
    struct Case {
        const char* what;
        size_t at;
        char value;
        const char* expected;
    };
    // The sample's first frame: tag, flags, step (4), screen (8), event count (4), then its events.
    const Case cases[] = {
        {"an unknown record tag", frame, 'Z', "unknown record"},
        {"unknown frame flags", frame + 1, '\x40', "unknown frame flags"},
        {"an unknown kind of input", frame + 1 + 1 + 4 + 8 + 4, '\x09', "unknown kind of input"},
        {"an event count past the end", frame + 1 + 1 + 4 + 8 + 3, '\x70', "count larger than the file"},
    };
    for (const Case& c : cases) {
        std::string changed = file;
        changed[c.at] = c.value;
        // With the old checksum the mismatch alone could explain a refusal; with a fitting one the
        // contents themselves have to be checked.
        const std::string error = decodeError(withFittingChecksum(changed));
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("damaged"), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ReplayFile, StepsAndPlacesThatCannotBeAreRefused) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(Replay&);
    };
    // Count comes after the real keys and buttons, which makes it the smallest value out of range.
    // The cases pick events whose kind uses the field they spoil: a key press for the key, a
    // controller press for the button.
    const Case cases[] = {
        {"a negative step", [](Replay& r) { r.frames[0].step = -0.01f; }},
        {"a step of two seconds", [](Replay& r) { r.frames[0].step = 2.0f; }},
        {"a step that is not a number", [](Replay& r) { r.frames[0].step = std::numeric_limits<float>::quiet_NaN(); }},
        {"a stick past its reach", [](Replay& r) { r.frames[1].stick = Vec2(1.5f, 0.0f); }},
        {"an empty screen", [](Replay& r) { r.frames[0].screen = Vec2(0.0f, 960.0f); }},
        {"an endless pointer", [](Replay& r) { r.frames[0].events[0].pixel.x = std::numeric_limits<float>::infinity(); }},
        {"a key past the keyboard", [](Replay& r) { r.frames[0].events[2].key = Key::Count; }},
        {"a button no controller has", [](Replay& r) { r.frames[1].events[3].button = PadButton::Count; }},
        {"a negative finger", [](Replay& r) { r.frames[1].events[0].fingerId = -2; }},
        {"a screen with no width", [](Replay& r) { r.header.width = 0; }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh sample, so exactly one value is wrong. The bad value is
        // encoded along with the rest and gets a checksum of its own, which leaves the refusal to
        // the checks on the values.
        Replay r = sample();
        c.change(r);
        const std::string error = decodeError(encodeReplay(r));
        EXPECT_NE(error.find("damaged"), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
