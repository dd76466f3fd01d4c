package com.zen.app;

import android.opengl.GLSurfaceView;

import com.zen.lib.ZenSurface;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/** The GL view's renderer: passes its three calls, on the GL thread, to {@link ZenSurface}. */
final class ZenGLRenderer implements GLSurfaceView.Renderer {
    private final ZenSurface surface;

    ZenGLRenderer(ZenSurface surface) {
        this.surface = surface;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        surface.onSurfaceCreated();
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        surface.onSurfaceChanged(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        surface.onDrawFrame();
    }
}
