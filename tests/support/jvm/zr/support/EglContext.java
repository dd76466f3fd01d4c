package zr.support;

/**
 * A GL ES 2 context for the JVM tests: Mesa's EGL drawing into a pbuffer, current on the thread
 * that made it, as a phone's GL thread has its surface's context. Lives in libzr_jvm_egl, built
 * only where EGL is found (the tests ask System.getProperty("zr.egl") first).
 */
public final class EglContext {
    static {
        System.loadLibrary("zr_jvm_egl");
    }

    private EglContext() {}

    /** Makes a context with a width x height pbuffer current on this thread; "" or why it failed. */
    public static native String create(int width, int height);

    /** Loses the context, as a phone does when the app goes to the background. */
    public static native void destroy();

    /** A checksum of the pbuffer's pixels as drawn so far (-1 without a context). */
    public static native long frameChecksum();

    /** How many pixels of the pbuffer are not black (-1 without a context). */
    public static native int litPixels();
}
