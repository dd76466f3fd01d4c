/*
 * Routes each host call through one recorder, which logs the request and reports whether its name
 * is marked missing. The overrides turn that result into their answer, so a test can steer the
 * game and then inspect what it asked for.
 */
#include "game/platform/CRecordingHostServices.h"

#include <algorithm>

CRecordingHostServices::CRecordingHostServices(std::string deviceId) : m_strDeviceId(std::move(deviceId))
{
}

bool CRecordingHostServices::record(const char* name, const std::string& text, int number)
{
    // Logged before the missing check, so a refused request still counts in countCalls.
    m_vCalls.push_back(Call{name, text, number});
    return std::find(m_vMissing.begin(), m_vMissing.end(), name) == m_vMissing.end();
}

std::string CRecordingHostServices::getDeviceId()
{
    return record("getDeviceId") ? m_strDeviceId : std::string();
}

bool CRecordingHostServices::showExitWarning()
{
    return record("showExitWarning");
}

bool CRecordingHostServices::vibrat()
{
    return record("vibrat");
}

bool CRecordingHostServices::playVideo(const std::string& path)
{
    return record("playVideo", path);
}

bool CRecordingHostServices::purchase(int index)
{
    // True leaves the charge pending until purchaseFinished is called; when marked missing, false
    // makes purchaseProps end it as failed at once.
    return record("purchase", std::string(), index);
}

std::string CRecordingHostServices::getPriceDesc(int index)
{
    if (!record("getPriceDesc", std::string(), index))
        return std::string();
    // A lookup with find adds no empty entry for an unknown pack.
    auto it = m_mapPrices.find(index);
    return it == m_mapPrices.end() ? std::string() : it->second;
}

std::size_t CRecordingHostServices::countCalls(const std::string& name) const
{
    return static_cast<std::size_t>(
        std::count_if(m_vCalls.begin(), m_vCalls.end(), [&](const Call& c) { return c.name == name; }));
}

// The pointer refers into m_vCalls, so the next recorded request or clearCalls can invalidate it.
const CRecordingHostServices::Call* CRecordingHostServices::lastCall(const std::string& name) const
{
    for (auto it = m_vCalls.rbegin(); it != m_vCalls.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

void CRecordingHostServices::setMissing(const std::string& name, bool missing)
{
    // A name is stored at most once, so one call with false undoes repeated calls with true.
    auto it = std::find(m_vMissing.begin(), m_vMissing.end(), name);
    if (missing && it == m_vMissing.end())
        m_vMissing.push_back(name);
    else if (!missing && it != m_vMissing.end())
        m_vMissing.erase(it);
}
