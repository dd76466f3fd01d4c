package com.android.jni.utils;

/**
 * The game's calls to the host and the host's calls to the game.
 *
 * The game calls the static methods below through JNI; they are served by the {@link Host} that
 * the application installs (the activity on a device, a recording host in tests). The native
 * methods are the library's entry points for the host.
 */
public final class JniUtil {
    /** What the application does for the game. */
    public interface Host {
        /** Shows the exit confirmation; "yes" calls {@link JniUtil#exitGame()}. */
        void showExitWarning();

        /** Vibrates briefly. */
        void vibrat();

        /** Plays a full-screen video; its end is reported with {@link JniUtil#videoDone(String)}. */
        void playVideo(String name);

        /** A stable id of this device. */
        String getDeviceId();
    }

    private static Host host;

    private JniUtil() {}

    /** Installs the application's services (null removes them). */
    public static void setHost(Host services) {
        host = services;
    }

    // ---- called by the game -----------------------------------------------------------------

    public static void showExitWarning() {
        if (host != null) host.showExitWarning();
    }

    public static void vibrat() {
        if (host != null) host.vibrat();
    }

    public static void playVideo(String name) {
        if (host != null) host.playVideo(name);
    }

    public static String getDeviceId() {
        return host != null ? host.getDeviceId() : "";
    }

    // ---- the game's entry points ------------------------------------------------------------

    /** The one audio switch of the host: music and effects together. */
    public static native void soundControl(boolean on);

    /** The game's localised text of a key (the key itself when it has none). */
    public static native String getLocalString(String key);

    /** A video asked for by the game has ended. */
    public static native void videoDone(String name);

    /** Ends the game. */
    public static native void exitGame();

    /** Takes no action. */
    public static native void download();

    /** Takes no action. */
    public static native void ignore();
}
