// The analytics session: one per process, its log lines and the report file.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "platform/AnalyticsService.h"
#include "services/TalkingDataScript.h"
#include "support/TestEngine.h"

namespace {

// Drives the analytics script through its life in a headless engine and judges it by three traces:
// the static Instance, the log and the lines of analytics.jsonl. Starting the first object writes
// a "start" record and destroying it writes "end", while a duplicate must write neither. Instance
// and the service are shared by the whole process, so the fixture clears both before and after
// each test.
class TalkingDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TalkingDataScript::Instance = nullptr;
        platform::AnalyticsService::Get().Reset();
    }
    void TearDown() override {
        // The engine goes first, so that whatever the script does while it is destroyed happens
        // before the shared state is cleared. The base class resets the pointer again, which does
        // nothing when it is already null.
        engine_.reset();
        TalkingDataScript::Instance = nullptr;
        platform::AnalyticsService::Get().Reset();
        EngineTest::TearDown();
    }
    // A missing file gives an empty list. A line that does not parse still counts, as a discarded
    // value.
    std::vector<nlohmann::json> Reports() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataFolder() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
        return lines;
    }
};

TEST_F(TalkingDataTest, OneSessionPerProcessAndASecondObjectRemovesItselfQuietly) {
    auto* first = scene().CreateObject("TalkingData")->AddComponent<TalkingDataScript>();
    first->productId = "P-1";
    engine().StartScene();
    Frames(1);
    EXPECT_TRUE(first->canDestory);
    EXPECT_TRUE(eng::Log::Contains("start...!!!!!!!!!!"));
    ASSERT_EQ(Reports().size(), 1u);

    auto* second = scene().CreateObject("TalkingData2")->AddComponent<TalkingDataScript>();
    // No frame has run since AddComponent, so the duplicate must already be recognised while it is
    // being added.
    EXPECT_FALSE(second->canDestory);
    Frames(2);
    EXPECT_EQ(scene().Find("TalkingData2"), nullptr) << "the duplicate destroys itself";
    EXPECT_EQ(TalkingDataScript::Instance, first);
    EXPECT_FALSE(eng::Log::Contains("onDestroy")) << "and leaves the session alone";
    EXPECT_EQ(Reports().size(), 1u);

    eng::Engine::Destroy(&first->gameObject());
    Frames(1);
    EXPECT_TRUE(eng::Log::Contains("onDestroy"));
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    const std::string device = platform::AnalyticsService::Get().DeviceId();
    const char* events[] = {"start", "end"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(reports[i]["event"], events[i]);
        EXPECT_EQ(reports[i]["productId"], "P-1");
        EXPECT_EQ(reports[i]["channel"], "TapTap");
        EXPECT_EQ(reports[i]["account"], device);
        EXPECT_TRUE(reports[i]["time"].is_number_integer());
    }
    // Equal times are allowed, as both records may fall within the same tick.
    EXPECT_LE(reports[0]["time"].get<long long>(), reports[1]["time"].get<long long>());
}

TEST_F(TalkingDataTest, TheDeviceIdIsKeptAndADamagedOneIsMadeAfresh) {
    auto& sdk = platform::AnalyticsService::Get();
    const std::string id = sdk.DeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(sdk.DeviceId(), id);
    // The temporary stream closes at the end of this statement, so the text is on file before
    // DeviceId is called again.
    std::ofstream(dataFolder() + "/analytics-device.txt") << "../../etc\n";
    const std::string fresh = sdk.DeviceId();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_EQ(fresh.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
