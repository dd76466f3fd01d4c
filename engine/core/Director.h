#pragma once
// The director: screen geometry, the frame loop, the running scene and the engine's services.

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace zen {

class ActionManager;
class FrameRecord;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

/// How the design resolution maps onto the frame.
enum class ResolutionPolicy {
    /// The design width fills the frame's width; the whole frame is visible, so the visible
    /// height follows the frame's aspect ratio and the design rectangle sits centred in it.
    FixedWidth,
    /// FixedWidth on frames as tall as the design's aspect or taller; on wider frames the design
    /// height fills the frame's height, the visible part is the design rectangle and the frame's
    /// left and right edges stay bare (bars), so nothing of the design is ever cut off. A frame
    /// resized later keeps all of the rectangle the application laid out for (taller than the
    /// design when the design resolution was set on a tall frame) in view the same way.
    WholeHeight,
};

/// The process-wide director. One frame (`stepFrame`) runs, in this order: the scheduler (the
/// action manager first, then updates by priority, then interval callbacks), the swap to a
/// pending scene, the visit of the running scene into the renderer, the autorelease pool drain.
class Director {
public:
    /// The director (created on first use, lives until the process ends).
    static Director* getInstance();

    // ---- screen geometry -------------------------------------------------------
    /// Size of the frame (window or screen) in pixels.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    /// Sets the design resolution in design units and how it maps onto the frame.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The policy the host imposes over the application's own (a resizable desktop window
    /// letterboxes wide frames); none leaves the application's policy in force.
    void setHostResolutionPolicy(std::optional<ResolutionPolicy> policy);
    /// The policy in force: the host's when it set one, else the application's.
    ResolutionPolicy getResolutionPolicy() const { return hostPolicy_.value_or(policy_); }
    /// True when the frame shows bars beside the visible part (WholeHeight on a wide frame).
    bool hasBars() const { return barWidth_ > 0.f; }
    /// Width of each bar beside the visible part, in frame pixels (0 without bars).
    float getBarWidth() const { return barWidth_; }
    /// The design resolution in design units.
    const Size& getDesignResolutionSize() const { return designSize_; }
    /// Size of the design rectangle in design units (what scenes and layers cover).
    const Size& getWinSize() const { return designSize_; }
    /// Size of the part of the design space that the frame shows, in design units.
    const Size& getVisibleSize() const { return visibleSize_; }
    /// Bottom-left corner of the visible part, in design units (negative when the frame shows
    /// more than the design rectangle).
    const Vec2& getVisibleOrigin() const { return visibleOrigin_; }
    /// Frame pixels per design unit.
    float getViewScale() const { return scale_; }
    /// Design point (y up) of a frame pixel (x right, y down from the top row).
    Vec2 convertFrameToDesign(const Vec2& pixel) const;
    /// Frame pixel (y down) of a design point.
    Vec2 convertDesignToFrame(const Vec2& design) const;

    // ---- the frame loop ----------------------------------------------------------
    /// The frame interval the host paces frames to, in seconds (default 1/60).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    /// Restarts frames after stopAnimation; the next frame's dt counts as 0.
    void startAnimation();
    /// Stops frames: stepFrame then runs no callbacks, swaps no scene and draws nothing.
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    /// Runs one frame with `dt` seconds since the previous one (negative counts as 0).
    void stepFrame(float dt);
    /// Draws the running scene into `renderer`, kept inside the visible part (the drawing of one
    /// frame, between the renderer's beginFrame and endFrame).
    void drawRunningScene(Renderer& renderer);
    /// Makes the next frame's dt 0 (after a long pause, so nothing jumps).
    void setNextDeltaTimeZero(bool zero) { nextDeltaZero_ = zero; }
    /// dt of the last frame that ran, in seconds.
    float getDeltaTime() const { return deltaTime_; }
    /// Number of frames run (animating frames only).
    unsigned getTotalFrames() const { return totalFrames_; }
    /// Frames handed to the renderer. With a renderer that keeps an undrawn frame on show, a frame
    /// that would draw exactly what the previous one drew is not drawn again.
    unsigned getFramesDrawn() const { return framesDrawn_; }
    /// Draws the next frame even when it is the same as the last (the window was uncovered, say).
    void setNeedsRedraw() { redrawNeeded_ = true; }

    // ---- scenes ------------------------------------------------------------------------
    /// Shows the first scene (from the next frame on). When a scene already runs it replaces it.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the next frame; the old one exits and is cleaned up.
    void replaceScene(Scene* scene);
    /// Shows `scene` over the running one, which exits but keeps its callbacks for popScene.
    void pushScene(Scene* scene);
    /// Returns to the scene below the top one; with none left, ends the director.
    void popScene();
    /// The scene on screen, or null.
    Scene* getRunningScene() const { return running_.get(); }
    /// The scene that the next frame (or the swap in progress) brings in, or null.
    Scene* getNextScene() const { return nextScene_.get(); }
    /// Asks the loop to end: the next stepFrame takes the running scene down, then nothing runs.
    void end();
    /// True once end() has been called; the host loop polls it to quit.
    bool isEndRequested() const { return endRequested_; }

    // ---- services ------------------------------------------------------------------------
    /// Where frames are drawn (not owned; null draws nothing). The director keeps the renderer's
    /// frame size and design transform in step with its own geometry.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }

    /// For tests: takes the scenes down, clears the scheduler, actions and dispatchers and restores
    /// every default (640 × 960 frame and design, FixedWidth and no host policy, 1/60 s, animating,
    /// no renderer, time scale 1).
    void reset();

private:
    Director();
    ~Director() = delete; // lives until the process ends, so late destructors can still reach it
    void updateGeometry();
    void relayout();
    void applyGeometryToRenderer();
    void swapToNextScene();
    void takeDownScenes();
    void drawFrame();
    /// Tells a renderer that keeps a frame base how to draw `now` (make a base, redraw from it).
    void chooseBaseUse(const FrameRecord& now);

    Size frameSize_{640.f, 960.f};
    Size designSize_{640.f, 960.f};
    Size visibleSize_{640.f, 960.f};
    Vec2 visibleOrigin_;
    float scale_ = 1.f;
    float barWidth_ = 0.f;
    float layoutHeight_ = 960.f; ///< visible height the application laid out for, design units
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    std::optional<ResolutionPolicy> hostPolicy_;

    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool nextDeltaZero_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    float deltaTime_ = 0.f;
    unsigned totalFrames_ = 0;
    unsigned framesDrawn_ = 0;
    bool redrawNeeded_ = true;
    std::size_t leadingSame_ = 0; // leading commands the last drawn frame shared with the one before

    RefPtr<Scene> running_;
    RefPtr<Scene> nextScene_;
    bool cleanupOnSwap_ = true;
    std::vector<RefPtr<Scene>> stack_;

    Renderer* renderer_ = nullptr;
    RefPtr<Scheduler> scheduler_;
    RefPtr<ActionManager> actionManager_;
    RefPtr<TouchDispatcher> touchDispatcher_;
    RefPtr<KeypadDispatcher> keypadDispatcher_;
    // This frame's drawing and the last one's, compared to skip a frame that changed nothing.
    std::unique_ptr<FrameRecord> frameNow_, frameBefore_;
};

} // namespace zen
