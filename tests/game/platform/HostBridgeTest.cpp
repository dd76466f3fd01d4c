// The host bridge's device id: from the installed host services, or empty with a log line.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FakeHostServices.h"
#include "engine/base/Log.h"
#include "game/platform/CPlatformUtil.h"

using namespace zrtest;

// Checks the bridge's device id with a host installed and with none. The bridge is one object
// shared by the whole process, so each test sets the host it needs and leaves none installed at
// its end.
TEST(HostBridge, DeviceIdComesFromTheInstalledHost)
{
    FakeHostServices host("phone-42");
    CPlatformUtil* bridge = CPlatformUtil::sharedInstance();
    EXPECT_EQ(bridge, CPlatformUtil::sharedInstance());
    bridge->setHostServices(&host);
    EXPECT_EQ(bridge->getHostServices(), &host);
    EXPECT_EQ(bridge->getDeviceId(), "phone-42");
    EXPECT_EQ(host.deviceIdRequests, 1);
    bridge->setHostServices(nullptr);
}

TEST(HostBridge, WithoutAHostTheDeviceIdIsEmptyAndLogged)
{
    std::vector<std::string> logs;
    zen::setLogSink([&](const std::string& line) { logs.push_back(line); });
    CPlatformUtil::sharedInstance()->setHostServices(nullptr);
    EXPECT_EQ(CPlatformUtil::sharedInstance()->getDeviceId(), "");
    // The sink holds a reference to the local `logs`, so it is removed before that vector goes
    // away.
    zen::setLogSink(nullptr);
    EXPECT_EQ(logs, std::vector<std::string>{"No host services installed, using an empty device id."});
}
