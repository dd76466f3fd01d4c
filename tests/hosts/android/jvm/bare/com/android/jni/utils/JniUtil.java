package com.android.jni.utils;

/** A host that offers the game's entry points but none of the host methods the game calls. */
public final class JniUtil {
    private JniUtil() {}

    public static native void soundControl(boolean on);
    public static native String getLocalString(String key);
    public static native void videoDone(String name);
    public static native void exitGame();
    public static native void download();
    public static native void ignore();
}
