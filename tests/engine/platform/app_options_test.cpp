/*
 * Feeds command lines to AppOptions::parse and checks both outcomes: a filled options value, or an
 * empty result together with a message in the error string. The tests go through the local parse
 * helper, which turns a list of words into the argument count and pointer array that main would
 * receive. The accepting tests stop at ASSERT_TRUE before reading fields, and the refusing ones
 * run tables of bad lists and look at the message.
 */
#include <gtest/gtest.h>

#include "engine/platform/app_options.h"

using eng::AppOptions;

namespace {

// The words come by value because argv holds plain pointers into these strings, so they must be
// writable and outlive the call. The array ends after argc entries with no null pointer behind
// them, which leaves the count as its only bound.
std::optional<AppOptions> parse(std::vector<std::string> args, std::string& error) {
    // Entry 0 is the program's name, so one option with one value makes a count of 3.
    std::vector<char*> argv{const_cast<char*>("game")};
    for (auto& a : args) argv.push_back(a.data());
    return AppOptions::parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(AppOptions, ReadsEveryOption) {
    std::string error;
    auto o = parse({"--seed", "42", "--data-dir", "/tmp/x", "--screenshot", "a.png", "--frames", "90", "--dt", "0.02",
                    "--size", "600x800", "--headless", "--scene", "sandbox", "--msaa", "2", "--sandbox"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(*o->seed, 42u);
    EXPECT_EQ(*o->dataDir, "/tmp/x");
    EXPECT_EQ(*o->screenshot, "a.png");
    EXPECT_EQ(o->frames, 90);
    EXPECT_FLOAT_EQ(o->frameTime, 0.02f);
    EXPECT_EQ(o->width, 600);
    EXPECT_EQ(o->height, 800);
    EXPECT_TRUE(o->sizeGiven);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(*o->scene, "sandbox");
    EXPECT_EQ(o->msaaSamples, 2);
    // A word the parser has no option for is kept in extra instead of being refused. Here
    // --sandbox lands there while the plain word sandbox, which follows --scene, becomes the
    // scene.
    EXPECT_EQ(o->extra, std::vector<std::string>{"--sandbox"});
    EXPECT_FALSE(o->dataRoot) << "the game's own data unless asked";
    EXPECT_FALSE(o->watchData);
}

TEST(AppOptions, DataRootAndWatchingAreTheirOwnOptions) {
    std::string error;
    auto o = parse({"--data-root", "/mods/blue", "--watch-data", "--data-dir", "/tmp/saves"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(*o->dataRoot, "/mods/blue");
    EXPECT_EQ(*o->dataDir, "/tmp/saves") << "saves and data are separate folders";
    EXPECT_TRUE(o->watchData);
    EXPECT_TRUE(o->extra.empty());
    // The three ways to lack a folder: nothing follows, an empty word follows, or another option
    // follows.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--data-root"}, {"--data-root", ""}, {"--data-root", "--watch-data"}}) {
        EXPECT_FALSE(parse(bad, error)) << bad.size();
        EXPECT_NE(error.find("--data-root"), std::string::npos) << error;
    }
}

TEST(AppOptions, WithoutSizeTheDefaultSizeIsNotCountedAsGiven) {
    std::string error;
    auto o = parse({"--frames", "3"}, error);
    ASSERT_TRUE(o) << error;
    // Width and height hold usable defaults even now, so sizeGiven is the one field here that
    // tells a chosen size from the default.
    EXPECT_FALSE(o->sizeGiven);
    EXPECT_EQ(o->width, 540);
    EXPECT_EQ(o->height, 960);
}

TEST(AppOptions, RejectsMalformedValues) {
    // Some values are unreadable, others are readable but out of range: 10x10 has the right shape
    // and 17 is a whole number, yet both are refused.
    const std::vector<std::vector<std::string>> bad = {
        {"--seed"},        {"--seed", "abc"},         {"--frames", "-3"}, {"--dt", "0"},
        {"--size", "100"}, {"--size", "10x10"},       {"--data-dir"},     {"--scene"},
        {"--scene", ""},   {"--scene", "--headless"}, {"--msaa"},         {"--msaa", "-1"},
        {"--msaa", "2.5"}, {"--msaa", "17"},          {"--msaa", "x"},    {"--msaa", "nan"},
    };
    for (auto& args : bad) {
        // A fresh string for each list, so that a message left by the one before cannot satisfy
        // the check below.
        std::string error;
        EXPECT_FALSE(parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(AppOptions, FramesOutNeedsAFolder) {
    // A missing value must not swallow the next option as a folder name.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames-out"}, {"--frames-out", ""}, {"--frames-out", "--frames"}};
    for (auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parse(args, error)) << args.size();
        EXPECT_NE(error.find("--frames-out"), std::string::npos) << error;
    }
}

TEST(AppOptions, RecordAndReplayTakeAFileAndNeverTheNextOption) {
    std::string error;
    auto o = parse({"--record", "run.rec", "--headless"}, error);
    ASSERT_TRUE(o) << error;
    // Comparing the optional itself with the text also fails cleanly when it is empty, so no
    // dereference is needed.
    EXPECT_EQ(o->record, "run.rec");
    EXPECT_FALSE(o->replay);
    o = parse({"--replay", "/tmp/a b.rec"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->replay, "/tmp/a b.rec");
    for (const char* option : {"--record", "--replay"}) {
        const std::vector<std::vector<std::string>> bad = {{option}, {option, ""}, {option, "--headless"}};
        for (auto& args : bad) {
            EXPECT_FALSE(parse(args, error)) << option << " with " << args.size() - 1 << " value(s)";
            EXPECT_NE(error.find(option), std::string::npos) << error;
        }
    }
}

// The number is padded with zeros to five digits, so 42 gives 00042, and a folder already ending
// in a slash gets no second one.
TEST(AppOptions, FramesGoToNumberedFilesInTheFolderGiven) {
    struct Case {
        std::string folder;
        long number;
        std::string file;
    };
    const Case cases[] = {
        {"/tmp/demo", 1, "/tmp/demo/frame-00001.png"},
        {"/tmp/demo/", 42, "/tmp/demo/frame-00042.png"},
        {"out", 99999, "out/frame-99999.png"},
        {"out", 123456, "out/frame-123456.png"}, // past five digits the number just grows
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = parse({"--frames-out", c.folder, "--frames", "300"}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->framesOut, c.folder);
        EXPECT_EQ(o->frames, 300) << "the option takes exactly one value";
        EXPECT_EQ(o->frameFile(c.number), c.file);
    }
    std::string error;
    EXPECT_FALSE(parse({}, error)->framesOut);
}

TEST(AppOptions, WithoutOptionsTheFirstSceneStartsInAWindowOfPhoneShape) {
    std::string error;
    auto o = parse({}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->scene);
    EXPECT_FALSE(o->msaaSamples); // the device decides
    EXPECT_FALSE(o->headless);
    // Only the upright shape is held here; the exact default of 540 by 960 is pinned by the test
    // about the size.
    EXPECT_LT(o->width, o->height);
}

} // namespace
