#pragma once
// The native side of the Android host: starts the game when the host's renderer first reports
// its surface, steps frames, hands touches, keys and lifecycle events on, restores drawing after
// the GL context was recreated, and answers the host's diagnostics.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "JniHostServices.h"
#include "engine/base/RefPtr.h"

class CGameApp;
class InputProbe;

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
    /// The renderer made for the host's surface, and what it must do when its GL context is
    /// recreated (null: nothing to rebuild).
    struct SurfaceRenderer {
        std::unique_ptr<zen::Renderer> renderer; ///< draws the frames
        std::function<void()> contextRecreated;  ///< rebuilds GL state, shaders and textures
    };
    /// Makes the renderer when the surface first exists (its GL context current).
    static SurfaceRenderer makeSurfaceRenderer();

    /// The host's renderer is ready with a `width` × `height` surface (pixels). The first time the
    /// game starts; later the GL context was recreated: the frame size is taken and
    /// contextRecreated() runs, without the game's start-up.
    void rendererInit(int width, int height);
    /// The surface now measures `width` × `height` pixels (ignored when not positive).
    void surfaceChanged(int width, int height);
    /// The GL context was recreated while the process lived: the renderer rebuilds its GL state and
    /// textures, "event_come_to_foreground" is posted once, and no game code runs. Nothing before launch.
    void contextRecreated();
    /// Runs one frame of the game.
    void render();
    /// The host went to the background.
    void pause();
    /// The host came back.
    void resume();
    /// The device's back key.
    void keyBack();
    /// The device's menu key.
    void keyMenu();
    /// Finger `id` went down at pixel (`x`, `y`), x right and y down from the top row.
    void touchBegan(int id, float x, float y);
    /// Fingers `ids[i]` moved to pixels (`xs[i]`, `ys[i]`), `count` of them.
    void touchesMoved(const int* ids, const float* xs, const float* ys, int count);
    /// Finger `id` went up at pixel (`x`, `y`).
    void touchEnded(int id, float x, float y);
    /// The system took fingers `ids[i]` away at pixels (`xs[i]`, `ys[i]`), `count` of them.
    void touchesCancelled(const int* ids, const float* xs, const float* ys, int count);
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

    std::unique_ptr<CGameApp> m_pApp;      ///< the game, once started
    SurfaceRenderer m_obRenderer;          ///< draws the frames, once the surface exists
    JniHostServices m_obHost;              ///< the Java side's services
    zen::RefPtr<zen::Ref> m_pProbe;        ///< counts notifications and charge callbacks
    zen::RefPtr<InputProbe> m_pInputProbe; ///< watches touches and keys when asked to
    std::deque<std::string> m_dqLog;       ///< newest log lines
    int m_nLaunches = 0;                   ///< times the game's start-up ran
};
