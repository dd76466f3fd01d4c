package com.zen.app;

import android.annotation.SuppressLint;
import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

import com.zen.lib.ZenEvents;
import com.zen.lib.ZenSurface;

/**
 * The game's GL view: an OpenGL ES 2 context, the renderer that drives the game, and touches
 * handed to the game on the GL thread.
 */
final class ZenGLSurfaceView extends GLSurfaceView {
    private final ZenEvents events;

    ZenGLSurfaceView(Context context, ZenSurface surface) {
        super(context);
        setEGLContextClientVersion(2);
        // Where the device can, keep the context through a pause: no reload on coming back.
        setPreserveEGLContextOnPause(true);
        setRenderer(new ZenGLRenderer(surface));
        setRenderMode(RENDERMODE_CONTINUOUSLY);
        setFocusableInTouchMode(true);
        events = new ZenEvents(this::queueEvent);
    }

    /** Hands events to the game on this view's GL thread. */
    ZenEvents getEvents() {
        return events;
    }

    // Taps are the game's own input; there is no click for accessibility services to perform.
    @SuppressLint("ClickableViewAccessibility")
    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int count = event.getPointerCount();
        final int[] ids = new int[count];
        final float[] xs = new float[count];
        final float[] ys = new float[count];
        for (int i = 0; i < count; i++) {
            ids[i] = event.getPointerId(i);
            xs[i] = event.getX(i);
            ys[i] = event.getY(i);
        }
        return events.onTouch(event.getActionMasked(), event.getActionIndex(), ids, xs, ys)
                || super.onTouchEvent(event);
    }
}
