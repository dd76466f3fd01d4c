package com.zen.lib;

import java.util.function.LongSupplier;

/**
 * Holds the GL view's frames to the game's frame interval. The game steps a fixed interval per
 * frame, so a display that refreshes faster than 60 times a second would otherwise run it faster.
 * Frames are aimed at a steady timeline (one interval apart), so on a 90 Hz display they average
 * 60 per second; a frame that comes within a millisecond of its time is not held at all, so a 60 Hz
 * display never misses a refresh; after a stall (a pause, a slow frame) the timeline starts afresh
 * instead of rushing to catch up.
 */
public final class FramePacer {
    /** Sleeps on the calling thread. */
    public interface Sleeper {
        void sleep(long nanos);
    }

    /** The game's frame interval: 1/60 s. */
    public static final long FRAME_NANOS = 1_000_000_000L / 60;
    /** Waits shorter than this are not worth a sleep. */
    public static final long MARGIN_NANOS = 1_000_000L;

    private final long interval;
    private final LongSupplier clock;
    private final Sleeper sleeper;
    private boolean started;
    private long next;

    /** Frames {@code intervalNanos} apart, timed by {@code clock} (nanoseconds), held by {@code sleeper}. */
    public FramePacer(long intervalNanos, LongSupplier clock, Sleeper sleeper) {
        this.interval = intervalNanos;
        this.clock = clock;
        this.sleeper = sleeper;
    }

    /** 60 frames a second on the system's clock. */
    public static FramePacer system() {
        return new FramePacer(FRAME_NANOS, System::nanoTime, FramePacer::sleepNanos);
    }

    /** Waits, if need be, until the next frame is due. Call it before each frame. */
    public void awaitFrame() {
        long now = clock.getAsLong();
        if (!started || now - next > interval) {
            started = true;
            next = now;
        } else if (next - now > MARGIN_NANOS) {
            sleeper.sleep(next - now);
        }
        next += interval;
    }

    /** Forgets the timeline: the next frame runs at once (the surface came back). */
    public void reset() {
        started = false;
    }

    private static void sleepNanos(long nanos) {
        try {
            Thread.sleep(nanos / 1_000_000L, (int) (nanos % 1_000_000L));
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
