// The GL view's frame pacing on a fake clock: frames average the game's 60 per second whatever
// the display's refresh rate, a 60 Hz display is never held, and a stall is not made up by rushing.

import static zr.support.JvmFixture.check;
import static zr.support.JvmFixture.finish;

import com.zen.lib.FramePacer;

public final class FramePacerTest {
    /** A display that offers a frame every `refresh` ns; the pacer's sleeps move its clock on. */
    static final class Display {
        long now = 5_000_000_000L;
        long slept = 0;
        int sleeps = 0;
        final FramePacer pacer = new FramePacer(FramePacer.FRAME_NANOS, () -> now, nanos -> {
            now += nanos;
            slept += nanos;
            sleeps++;
        });

        /** Draws `frames` frames, each starting at the first refresh after the previous one ended. */
        long run(int frames, long refresh) {
            long start = now;
            for (int i = 0; i < frames; i++) {
                pacer.awaitFrame();
                now = (now / refresh + 1) * refresh; // the buffer swap waits for the next refresh
            }
            return now - start;
        }
    }

    static void rate(long refreshHz, double lowFps, double highFps) {
        Display display = new Display();
        long refresh = 1_000_000_000L / refreshHz;
        display.run(10, refresh);
        long elapsed = display.run(600, refresh);
        double fps = 600 / (elapsed / 1e9);
        check(fps >= lowFps && fps <= highFps,
              "a " + refreshHz + " Hz display runs " + String.format("%.1f", fps) + " frames a second");
    }

    public static void main(String[] args) {
        rate(60, 59.0, 60.5);
        rate(90, 58.5, 61.0);
        rate(120, 59.0, 60.5);
        rate(144, 58.5, 61.0);

        Display sixty = new Display();
        sixty.run(100, 1_000_000_000L / 60);
        check(sixty.sleeps == 0, "frames that come on time at 60 Hz are never held");

        Display stalled = new Display();
        long refresh = 1_000_000_000L / 120;
        stalled.run(20, refresh);
        stalled.now += 2_000_000_000L; // the activity was away for two seconds
        int before = stalled.sleeps;
        stalled.pacer.awaitFrame();
        check(stalled.sleeps == before, "the first frame after a stall runs at once");
        long elapsed = stalled.run(60, refresh);
        check(elapsed >= 59 * FramePacer.FRAME_NANOS, "and the frames after it keep the interval, not rushing to catch up");

        Display fresh = new Display();
        fresh.run(3, 1_000_000_000L / 120);
        fresh.pacer.reset();
        int held = fresh.sleeps;
        fresh.pacer.awaitFrame();
        check(fresh.sleeps == held, "a reset pacer runs the next frame at once");
        finish();
    }
}
