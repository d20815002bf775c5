// The device id the score server sees: on desktop an id of the install's own, not "android".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "platform/AnalyticsService.h"
#include "services/PluginScript.h"
#include "support/TestEngine.h"

namespace {

bool Hex32(const std::string& id) { return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos; }

TEST(DeviceId, ADesktopInstallMakesItsOwnAtTheFirstLaunchAndKeepsIt) {
    testing_support::TempFolder first, second;
    eng::Application::SetDataFolder(first.path());
    PluginScript::ForgetKeptValues();
    const std::string id = PluginScript::GetUUID();
    EXPECT_TRUE(Hex32(id)) << id;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(first.path()) / platform::AnalyticsService::kDeviceFile));
    PluginScript::ForgetKeptValues();
    EXPECT_EQ(PluginScript::GetUUID(), id) << "the next launch keeps it";
    // Another install (another data folder) has another id.
    eng::Application::SetDataFolder(second.path());
    PluginScript::ForgetKeptValues();
    const std::string other = PluginScript::GetUUID();
    EXPECT_TRUE(Hex32(other));
    EXPECT_NE(other, id);
    // A hand-edited file that is no id is replaced by a new one.
    std::ofstream(std::filesystem::path(second.path()) / platform::AnalyticsService::kDeviceFile) << "android\n";
    PluginScript::ForgetKeptValues();
    EXPECT_TRUE(Hex32(PluginScript::GetUUID()));
    PluginScript::ForgetKeptValues();
}

}  // namespace
