package com.zen.lib;

import java.util.concurrent.Executor;

/**
 * Hands the host's touches, keys and lifecycle to the game on the GL thread. The application
 * reads its events on the UI thread and passes their numbers here; each becomes a task for the GL
 * thread (the view's {@code queueEvent}), in the order it arrived. Pointer data is copied at once,
 * because the system reuses its event objects.
 */
public final class ZenEvents {
    // The system's motion actions (MotionEvent's masked action values) and key codes.
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;

    private final Executor glThread;

    /** Events go to {@code glThread} (the view's {@code queueEvent}). */
    public ZenEvents(Executor glThread) {
        this.glThread = glThread;
    }

    /**
     * A motion event: its masked action, the index of the pointer the action concerns, and every
     * pointer's id and position in surface pixels (the arrays are read here and not kept). True when
     * the game takes the event.
     */
    public boolean onTouch(int action, int actionIndex, int[] ids, float[] xs, float[] ys) {
        final int count = Math.min(ids.length, Math.min(xs.length, ys.length));
        switch (action) {
        case ACTION_DOWN:
        case ACTION_POINTER_DOWN:
        case ACTION_UP:
        case ACTION_POINTER_UP: {
            if (actionIndex < 0 || actionIndex >= count) return false;
            final int id = ids[actionIndex];
            final float x = xs[actionIndex];
            final float y = ys[actionIndex];
            final boolean down = action == ACTION_DOWN || action == ACTION_POINTER_DOWN;
            glThread.execute(() -> {
                if (down) {
                    ZenRenderer.nativeTouchBegan(id, x, y);
                } else {
                    ZenRenderer.nativeTouchEnded(id, x, y);
                }
            });
            return true;
        }
        case ACTION_MOVE:
        case ACTION_CANCEL: {
            final int[] idCopy = java.util.Arrays.copyOf(ids, count);
            final float[] xCopy = java.util.Arrays.copyOf(xs, count);
            final float[] yCopy = java.util.Arrays.copyOf(ys, count);
            final boolean move = action == ACTION_MOVE;
            glThread.execute(() -> {
                if (move) {
                    ZenRenderer.nativeTouchesMoved(idCopy, xCopy, yCopy);
                } else {
                    ZenRenderer.nativeTouchesCancelled(idCopy, xCopy, yCopy);
                }
            });
            return true;
        }
        default:
            return false;
        }
    }

    /** A key went down; true when the game takes it (back and menu). */
    public boolean onKeyDown(int keyCode) {
        if (keyCode == KEYCODE_BACK) {
            glThread.execute(ZenRenderer::nativeKeyBack);
            return true;
        }
        if (keyCode == KEYCODE_MENU) {
            glThread.execute(ZenRenderer::nativeKeyMenu);
            return true;
        }
        return false;
    }

    /** The activity is pausing (queue this before pausing the view). */
    public void onPause() {
        glThread.execute(ZenRenderer::nativeOnPause);
    }

    /** The activity resumed (queue this after resuming the view). */
    public void onResume() {
        glThread.execute(ZenRenderer::nativeOnResume);
    }

    /** Runs {@code task} on the GL thread (host callbacks into the game: video done, exit, sound). */
    public void post(Runnable task) {
        glThread.execute(task);
    }
}
