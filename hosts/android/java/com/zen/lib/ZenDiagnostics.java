package com.zen.lib;

/** Read-outs and commands for checking the native game from Java (host tests, QA builds). */
public final class ZenDiagnostics {
    private ZenDiagnostics() {}

    /** The JNI version the library reported when it was loaded (0 when it was not). */
    public static native int jniVersion();

    /** A value of the running game, e.g. "diamond", "scene", "bgm_open" ("" when unknown). */
    public static native String query(String name);

    /** Runs a command, e.g. "purchase 3", "price 6", "scene story"; returns its answer. */
    public static native String command(String line);
}
