package com.zen.lib;

/**
 * The library's entry points for the host's GL view. Every method but {@link #loadLibrary} must be
 * called on the view's GL thread, which is the thread that runs the game: the renderer calls the
 * surface methods there, and {@link ZenEvents} queues touches, keys and the lifecycle onto it.
 * Positions are surface pixels, x to the right and y down from the top row.
 */
public final class ZenRenderer {
    /** Name of the native library. */
    public static final String LIBRARY = "zenithrun";

    private ZenRenderer() {}

    /** Loads the game's native library. */
    public static void loadLibrary() {
        System.loadLibrary(LIBRARY);
    }

    /** Where the assets are and where the game may write (before {@link #nativeInit}). */
    public static native void nativeSetPaths(String assets, String writable);

    /**
     * The surface exists with this size: the first call starts the game; a later one means the GL
     * context was recreated (as {@link #nativeContextRecreated}, with the new size).
     */
    public static native void nativeInit(int width, int height);

    /** The surface now has this size. */
    public static native void nativeSurfaceChanged(int width, int height);

    /**
     * The GL context was recreated while the game lives: GL state and textures are rebuilt,
     * "event_come_to_foreground" is posted once, no game code runs. Nothing before the game starts.
     */
    public static native void nativeContextRecreated();

    /** True once {@link #nativeInit} has started the game in this process. */
    public static native boolean nativeIsLaunched();

    /** Draws one frame. */
    public static native void nativeRender();

    /** Finger {@code id} went down at ({@code x}, {@code y}). */
    public static native void nativeTouchBegan(int id, float x, float y);

    /** Fingers {@code ids[i]} moved to ({@code xs[i]}, {@code ys[i]}); read up to the shortest array. */
    public static native void nativeTouchesMoved(int[] ids, float[] xs, float[] ys);

    /** Finger {@code id} went up at ({@code x}, {@code y}). */
    public static native void nativeTouchEnded(int id, float x, float y);

    /** The system took fingers {@code ids[i]} away; read up to the shortest array. */
    public static native void nativeTouchesCancelled(int[] ids, float[] xs, float[] ys);

    /** The application went to the background. */
    public static native void nativeOnPause();

    /** The application came back. */
    public static native void nativeOnResume();

    /** The device's back key. */
    public static native void nativeKeyBack();

    /** The device's menu key. */
    public static native void nativeKeyMenu();
}
