#pragma once
// The native side of the Android host: starts the game when the host's renderer first reports
// its surface, steps frames, passes lifecycle events on, and answers the host's diagnostics.

#include <deque>
#include <memory>
#include <string>

#include "JniHostServices.h"
#include "engine/base/RefPtr.h"

class CGameApp;

namespace zen {
class Ref;
class Renderer;
} // namespace zen

/// One per process, reached through instance(). Main (GL) thread only.
class NativeRuntime {
public:
    /// The runtime.
    static NativeRuntime& instance();

    /// Sets the asset root and the writable folder (before the first renderer initialisation).
    void setPaths(const std::string& assets, const std::string& writable);
    /// The host's renderer is ready with a `width` × `height` surface (pixels). The first time the
    /// game starts; later (a recreated surface) the drawing state is restored and
    /// "event_come_to_foreground" posted, without running the game's start-up again.
    void rendererInit(int width, int height);
    /// Runs one frame of the game.
    void render();
    /// The host went to the background.
    void pause();
    /// The host came back.
    void resume();
    /// The device's back key.
    void keyBack();
    /// True once the game has started.
    bool isLaunched() const { return m_pApp != nullptr; }

    /// Keeps a log line for diagnostics (the newest lines only).
    void recordLog(const std::string& line);
    /// A diagnostic value of the running game, as text ("" for an unknown name).
    std::string query(const std::string& name);
    /// Runs a diagnostic command (e.g. "purchase 3", "scene story"); its answer as text.
    std::string command(const std::string& line);

private:
    NativeRuntime();
    ~NativeRuntime();

    std::unique_ptr<CGameApp> m_pApp;           ///< the game, once started
    std::unique_ptr<zen::Renderer> m_pRenderer; ///< draws the frames
    JniHostServices m_obHost;                   ///< the Java side's services
    zen::RefPtr<zen::Ref> m_pProbe;             ///< counts notifications and charge callbacks
    std::deque<std::string> m_dqLog;            ///< newest log lines
    int m_nLaunches = 0;                        ///< times the game's start-up ran
};
