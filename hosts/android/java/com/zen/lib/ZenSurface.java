package com.zen.lib;

/**
 * What the GL view's renderer does with its three calls, without the Android types, so the same
 * logic runs in the application and in tests. All three run on the GL thread.
 *
 * A GL view makes a new context whenever it lost the old one (on many devices at every pause).
 * The first surface of the process starts the game once its size is known; any later new context
 * of a running game restores drawing instead. The native side, not this object, knows whether the
 * game runs, so a renderer made for a new activity in the same process restores too.
 */
public final class ZenSurface {
    private final Runnable beforeLaunch;
    private final FramePacer pacer;
    private boolean launchPending;

    /**
     * {@code beforeLaunch} runs on the GL thread just before the game starts (paths, assets; may be
     * null); {@code pacer} holds the frames to the game's interval.
     */
    public ZenSurface(Runnable beforeLaunch, FramePacer pacer) {
        this.beforeLaunch = beforeLaunch;
        this.pacer = pacer;
    }

    /** As above, paced at 60 frames a second. */
    public ZenSurface(Runnable beforeLaunch) {
        this(beforeLaunch, FramePacer.system());
    }

    /** A new GL context and surface exist (their size follows in {@link #onSurfaceChanged}). */
    public void onSurfaceCreated() {
        pacer.reset();
        if (ZenRenderer.nativeIsLaunched()) {
            ZenRenderer.nativeContextRecreated();
        } else {
            launchPending = true;
        }
    }

    /** The surface measures {@code width} × {@code height} pixels. */
    public void onSurfaceChanged(int width, int height) {
        if (launchPending) {
            launchPending = false;
            if (beforeLaunch != null) beforeLaunch.run();
            ZenRenderer.nativeInit(width, height);
        } else {
            ZenRenderer.nativeSurfaceChanged(width, height);
        }
    }

    /** Draws one frame, when it is due. */
    public void onDrawFrame() {
        pacer.awaitFrame();
        ZenRenderer.nativeRender();
    }
}
