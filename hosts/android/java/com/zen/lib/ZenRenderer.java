package com.zen.lib;

/**
 * The native side of the host's renderer: the application's GL view calls these on its render
 * thread, which is the thread that runs the game.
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

    /** The surface is ready: starts the game the first time, restores drawing afterwards. */
    public static native void nativeInit(int width, int height);

    /** Draws one frame. */
    public static native void nativeRender();

    /** The application went to the background. */
    public static native void nativeOnPause();

    /** The application came back. */
    public static native void nativeOnResume();

    /** The device's back key. */
    public static native void nativeKeyBack();
}
