#include "engine/core/assets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace eng {
namespace {

// Each test has a kind of its own, so the real kinds' caches, and other tests',
// are left alone.
class ParallelAssets : public testing::Test {
protected:
    void SetUp() override {
        kind = std::string("parallel-test-") + testing::UnitTest::GetInstance()->current_test_info()->name();
        Assets::instance().registerKind(
            kind,
            [this](const std::string& name, const nlohmann::json& def, std::string& error) -> std::shared_ptr<void> {
                ++loads;
                {
                    // Each load waits a little for a second one to be running beside it,
                    // which happens at once when the loads are spread over threads.
                    std::unique_lock lock(mutex);
                    ++inside;
                    twoAtOnce.notify_all();
                    if (twoAtOnce.wait_for(lock, std::chrono::milliseconds(500), [this] { return inside >= 2 || overlapped; }))
                        overlapped = true;
                    --inside;
                }
                if (def.value("broken", false)) {
                    error = "broken on purpose";
                    return nullptr;
                }
                return std::make_shared<std::string>(name + ":" + std::to_string(def.value("n", -1)));
            });
        nlohmann::json doc;
        for (int i = 0; i < 64; ++i) doc[kind]["a" + std::to_string(i)] = {{"n", i}};
        doc[kind]["bad"] = {{"broken", true}};
        std::string error;
        ASSERT_TRUE(Assets::instance().addDefinitions(doc, error)) << error;
    }

    std::string kind;
    std::atomic<int> loads{0};
    std::mutex mutex;
    std::condition_variable twoAtOnce;
    int inside = 0;
    bool overlapped = false;
};

TEST_F(ParallelAssets, LoadsEveryDefinitionOnceOnSeveralThreadsAndLaterUsesFindThemReady) {
    Assets::instance().loadAllInParallel(kind);
    EXPECT_EQ(loads.load(), 65); // 64 good ones and the broken one, each tried once
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_TRUE(overlapped) << "no two loads ever ran at the same time";
    }

    std::string error;
    for (int i = 0; i < 64; ++i) {
        auto asset =
            std::static_pointer_cast<std::string>(Assets::instance().get(kind, "a" + std::to_string(i), error));
        ASSERT_TRUE(asset) << error;
        EXPECT_EQ(*asset, "a" + std::to_string(i) + ":" + std::to_string(i));
    }
    EXPECT_EQ(loads.load(), 65) << "a loaded asset was made again";

    // A second call has nothing left to make but the broken one.
    Assets::instance().loadAllInParallel(kind);
    EXPECT_EQ(loads.load(), 66);
}

TEST_F(ParallelAssets, AFailedOneStaysUnloadedAndItsUseReportsTheError) {
    Assets::instance().loadAllInParallel(kind);
    std::string error;
    EXPECT_FALSE(Assets::instance().get(kind, "bad", error));
    EXPECT_EQ(error, "broken on purpose");
}

} // namespace
} // namespace eng
