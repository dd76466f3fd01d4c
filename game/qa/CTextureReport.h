#pragma once
// The QA texture report: what the textures of each screen cost.

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/TextureCache.h"
#include "game/data/GameEnums.h"

/// Prints one line each time a new screen has settled and drawn its first frame, such as
/// "textures on hub: 31 textures, 14.2 MiB of pixels, 0.3 MiB of them decoded in memory": the
/// textures the cache holds then, what their pixels take in a renderer, and what is still decoded
/// in the process besides (pictures not drawn yet, text, pictures made in memory).
class CTextureReport : public zen::Ref {
public:
    /// Priority of the report's frame hook (after every other hook).
    static constexpr int kPriority = 2000;

    /// Installs and starts a report when the flags hold "texture-report"; true when there is
    /// nothing to do or it is installed.
    static bool installFromFlags(const std::map<std::string, std::string>& flags);
    /// The report installed by installFromFlags, or null.
    static CTextureReport* getInstalled();
    /// Stops and drops the installed report.
    static void uninstall();

    /// A report that prints its lines when `print`. Autoreleased; not started.
    static CTextureReport* create(bool print);
    bool init(bool print);
    ~CTextureReport() override;

    /// Hooks into every frame of the director.
    void start();
    /// Leaves the frames.
    void stop();
    /// One frame: reports a screen that settled the frame before (so it has been drawn once).
    void tick(float dt);

    /// The line for `screen` with the cache's use `use`.
    static std::string describe(const std::string& screen, const zen::TextureCache::MemoryUse& use);
    /// The lines reported so far, oldest first.
    const std::string& getLines() const { return m_strLines; }

private:
    bool m_bPrint = false;
    bool m_bStarted = false;
    SceneTag m_eReported = SCENE_NONE;
    SceneTag m_eSettled = SCENE_NONE;
    std::string m_strLines;
};
