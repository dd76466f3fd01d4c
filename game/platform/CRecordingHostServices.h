#pragma once
// Host services for tests: records every call the game makes and answers from settable values.

#include <map>
#include <string>
#include <vector>

#include "game/platform/CHostServices.h"

/// A host that shows nothing and remembers every request in order. Each call can be made to
/// look missing (returns false, as a host without that method would).
class CRecordingHostServices : public CHostServices {
public:
    /// One recorded request.
    struct Call {
        std::string name{}; ///< member called, e.g. "purchase"
        std::string text{}; ///< string argument ("" when none)
        int number = 0;     ///< int argument (0 when none)
        bool operator==(const Call& other) const = default;
    };

    explicit CRecordingHostServices(std::string deviceId = "recording-device");

    /// Records "getDeviceId"; the set id ("" when made missing).
    std::string getDeviceId() override;
    /// Records "showExitWarning".
    bool showExitWarning() override;
    /// Records "vibrat".
    bool vibrat() override;
    /// Records "playVideo" with the path.
    bool playVideo(const std::string& path) override;
    /// Records "purchase" with the pack index; nothing is answered (tests call purchaseFinished).
    bool purchase(int index) override;
    /// Records "getPriceDesc" with the pack index; the set price text ("" when none).
    std::string getPriceDesc(int index) override;

    /// Every request so far, oldest first.
    const std::vector<Call>& calls() const { return m_vCalls; }
    /// Number of requests named `name`.
    std::size_t countCalls(const std::string& name) const;
    /// The newest request named `name`, or null.
    const Call* lastCall(const std::string& name) const;
    /// Forgets the recorded requests.
    void clearCalls() { m_vCalls.clear(); }

    /// Changes the device id returned.
    void setDeviceId(std::string id) { m_strDeviceId = std::move(id); }
    /// Sets the price text of charge pack `index`.
    void setPriceDesc(int index, std::string text) { m_mapPrices[index] = std::move(text); }
    /// Makes the request `name` look missing (true) or present (false, the default).
    void setMissing(const std::string& name, bool missing);

private:
    bool record(const char* name, const std::string& text = std::string(), int number = 0);

    std::string m_strDeviceId;
    std::map<int, std::string> m_mapPrices;
    std::vector<std::string> m_vMissing;
    std::vector<Call> m_vCalls;
};
