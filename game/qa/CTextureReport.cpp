/*
 * Records the texture memory of a screen once it is up and drawn. The flag installs one report,
 * whose frame hook drives tick as a two-step state machine over m_eSettled and m_eReported: one
 * frame notes the screen that has settled, the next measures it. Finished lines collect in
 * m_strLines whether or not they are printed.
 */
#include "game/qa/CTextureReport.h"

#include "game/qa/AutoPilotSupport.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "game/app/CSceneManager.h"

#include <cstdio>

namespace {

double mebibytes(std::size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace

bool CTextureReport::installFromFlags(const std::map<std::string, std::string>& flags)
{
    if (flags.count("texture-report") == 0)
        return true;
    uninstall();
    return autopilot::InstalledTool<CTextureReport>::install(create(true));
}

CTextureReport* CTextureReport::getInstalled()
{
    return autopilot::InstalledTool<CTextureReport>::get();
}

void CTextureReport::uninstall()
{
    autopilot::InstalledTool<CTextureReport>::clear();
}

CTextureReport* CTextureReport::create(bool print)
{
    return zen::createObject<CTextureReport>(print);
}

bool CTextureReport::init(bool print)
{
    m_bPrint = print;
    return true;
}

CTextureReport::~CTextureReport()
{
    stop();
}

void CTextureReport::start()
{
    if (m_bStarted)
        return;
    m_bStarted = true;
    zen::Director::getInstance()->getScheduler()->scheduleUpdate(this, zen::toSelSchedule(&CTextureReport::tick),
                                                                 kPriority, false);
}

void CTextureReport::stop()
{
    // The destructor also comes through here, so a report that was never started or is already
    // stopped leaves the scheduler alone.
    if (!m_bStarted)
        return;
    m_bStarted = false;
    zen::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void CTextureReport::tick(float)
{
    // A screen is reported on the frame after the one it settled in, so its first frame has been
    // drawn and the pictures it shows are in the renderer.
    if (m_eSettled != SCENE_NONE && m_eSettled != m_eReported &&
        CSceneManager::sharedManager()->getCurrentSceneTag() == m_eSettled &&
        CSceneManager::sharedManager()->getMainLayer()) {
        // Only the last reported tag is kept: screens A, B, A give three lines, while A rebuilt
        // straight after A gives one.
        m_eReported = m_eSettled;
        std::string name = CSceneManager::nameForTag(m_eSettled);
        if (name.empty())
            name = std::to_string(m_eSettled);
        const std::string line = describe(name, zen::TextureCache::instance().memoryUse());
        m_strLines += line + "\n";
        if (m_bPrint) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    }
    // The tag changes when a screen is built; its main layer is there once it runs, after the fade.
    CSceneManager* scenes = CSceneManager::sharedManager();
    // Must stay below the reporting half, so that a tag stored here is first looked at one frame
    // later. A pending next scene resets it to SCENE_NONE.
    const bool running = !zen::Director::getInstance()->getNextScene() && scenes->getMainLayer();
    m_eSettled = running ? scenes->getCurrentSceneTag() : SCENE_NONE;
}

std::string CTextureReport::describe(const std::string& screen, const zen::TextureCache::MemoryUse& use)
{
    char line[160];
    // snprintf cuts the line at 159 characters, so a very long screen name costs the figures at
    // the end. 1572864 bytes print as 1.5 MiB.
    std::snprintf(line, sizeof line,
                  "textures on %s: %zu textures, %.1f MiB of pixels, %.1f MiB of them decoded in memory",
                  screen.c_str(), use.textures, mebibytes(use.pixelBytes), mebibytes(use.heldBytes));
    return line;
}
