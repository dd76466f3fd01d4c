#pragma once
// Host services for tests: a settable device id and a count of the requests.

#include <string>
#include <utility>

#include "game/platform/CHostServices.h"

namespace zrtest {

class FakeHostServices : public CHostServices {
public:
    explicit FakeHostServices(std::string deviceId = "test-device") : deviceId_(std::move(deviceId)) {}

    std::string getDeviceId() override
    {
        ++deviceIdRequests;
        return deviceId_;
    }
    void setDeviceId(std::string id) { deviceId_ = std::move(id); }

    int deviceIdRequests = 0;

private:
    std::string deviceId_;
};

} // namespace zrtest
