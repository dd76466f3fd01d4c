// Drives the game the way the phone's GL view does: the renderer's three calls (ZenSurface) and
// the queued touches, keys and lifecycle (ZenEvents), all on one GL thread, against the library in
// a real Java virtual machine and the built asset tree. Exits 0 when every check holds.

import static zr.support.JvmFixture.builtAssets;
import static zr.support.JvmFixture.check;
import static zr.support.JvmFixture.deleteTree;
import static zr.support.JvmFixture.equal;
import static zr.support.JvmFixture.finish;

import zr.support.EglContext;

import com.android.jni.utils.JniUtil;
import com.zen.lib.FramePacer;
import com.zen.lib.ZenDiagnostics;
import com.zen.lib.ZenEvents;
import com.zen.lib.ZenRenderer;
import com.zen.lib.ZenSurface;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import zr.support.JvmFixture.GlThread;

public final class GlViewHostTest {
    /** A host that records what the game asks of it (called on the GL thread). */
    static final class RecordingHost implements JniUtil.Host {
        final List<String> calls = Collections.synchronizedList(new ArrayList<>());

        @Override public void showExitWarning() { calls.add("showExitWarning"); }
        @Override public void vibrat() { calls.add("vibrat"); }
        @Override public void playVideo(String name) { calls.add("playVideo " + name); }
        @Override public String getDeviceId() { return "gl-view-device"; }

        int count(String call) {
            synchronized (calls) {
                int n = 0;
                for (String c : calls) if (c.equals(call)) n++;
                return n;
            }
        }
    }

    static final GlThread gl = new GlThread();

    /** A diagnostic value, read on the GL thread like every other call into the game. */
    static String q(String name) {
        return gl.call(() -> ZenDiagnostics.query(name));
    }

    static String command(String line) {
        return gl.call(() -> ZenDiagnostics.command(line));
    }

    /** Draws frames until the running scene has `tag` (at most `limit`); true when it got there. */
    static boolean framesUntilScene(ZenSurface surface, int tag, int limit) {
        return gl.call(() -> {
            for (int i = 0; i < limit; i++) {
                surface.onDrawFrame();
                if (ZenDiagnostics.query("scene").equals(Integer.toString(tag))) return true;
            }
            return false;
        });
    }

    static void frames(ZenSurface surface, int n) {
        gl.run(() -> {
            for (int i = 0; i < n; i++) surface.onDrawFrame();
        });
    }

    static int[] ids(int... v) { return v; }

    static float[] at(float... v) { return v; }

    public static void main(String[] args) throws IOException {
        ZenRenderer.loadLibrary();
        Path assets = builtAssets();
        Path root = Files.createTempDirectory("zr-jvm-glview");
        Path data = root.resolve("data");

        RecordingHost host = new RecordingHost();
        JniUtil.setHost(host);
        ZenEvents events = new ZenEvents(gl);
        final String[] launchThread = {""};
        // Frames are not held to the clock here: the test steps them as fast as it can.
        FramePacer unheld = new FramePacer(FramePacer.FRAME_NANOS, System::nanoTime, nanos -> {});
        ZenSurface surface = new ZenSurface(() -> {
            launchThread[0] = Thread.currentThread().getName();
            ZenRenderer.nativeSetPaths(assets.toString(), data.toString());
        }, unheld);

        // ---- before any surface the game does not run, and input has nowhere to go ----
        check(events.onTouch(ZenEvents.ACTION_DOWN, 0, ids(1), at(10), at(10)), "a touch is taken before launch");
        events.onKeyDown(ZenEvents.KEYCODE_BACK);
        events.onPause();
        events.onResume();
        gl.run(ZenRenderer::nativeContextRecreated);
        gl.run(surface::onDrawFrame);
        equal(q("launches"), "0", "input and frames before the surface start nothing");
        equal(q("foreground_events"), "0", "a recreated context before launch posts nothing");
        check(host.count("showExitWarning") == 0, "a back key before launch reaches no screen");

        // ---- the first surface starts the game once its size is known ----
        // Where EGL is built, a pbuffer context stands in for the phone's surface, current on the GL
        // thread as GLSurfaceView makes it, and the game draws into it with the GL renderer.
        final boolean egl = "1".equals(System.getProperty("zr.egl"));
        if (egl)
            equal(gl.call(() -> EglContext.create(720, 1280)), "", "an EGL context stands in for the surface");
        gl.run(surface::onSurfaceCreated);
        equal(q("launches"), "0", "a new surface without its size does not start the game yet");
        gl.run(() -> surface.onSurfaceChanged(720, 1280));
        equal(q("launches"), "1", "the first surface size starts the game");
        equal(launchThread[0], "gl", "the paths are set on the GL thread just before launch");
        equal(q("frame_size"), "720x1280", "the surface size is the frame size");
        equal(q("renderer_frame"), "720x1280", "and the renderer's frame size");
        equal(q("visible_size"), "640x1138", "the fixed width shows 640 design units across");
        equal(q("scene"), "0", "the splash shows first");

        // ---- several fingers at once, in pixels, reach the dispatcher in design units ----
        // The splash takes no touch, so the probe sees exactly what the dispatcher was given.
        equal(command("watch_input"), "ok", "the input probe starts");
        String[][] table = {
            // action, action index, ids, xs, ys  →  what the dispatcher receives
            {"0", "0", "7", "360", "640", "began 7 320.0 480.0"},
            {"5", "1", "7 9", "360 0", "640 0", "began 9 0.0 1048.9"},
            {"2", "0", "7 9", "720 90", "1280 1280", "moved 7 640.0 -88.9\nmoved 9 80.0 -88.9"},
            {"6", "0", "7 9", "720 90", "1280 1280", "ended 7 640.0 -88.9"},
            {"3", "0", "9", "45", "0", "cancelled 9 40.0 1048.9"},
        };
        StringBuilder expected = new StringBuilder();
        for (String[] row : table) {
            String[] idText = row[2].split(" "), xText = row[3].split(" "), yText = row[4].split(" ");
            int[] pointerIds = new int[idText.length];
            float[] xs = new float[idText.length], ys = new float[idText.length];
            for (int i = 0; i < idText.length; i++) {
                pointerIds[i] = Integer.parseInt(idText[i]);
                xs[i] = Float.parseFloat(xText[i]);
                ys[i] = Float.parseFloat(yText[i]);
            }
            check(events.onTouch(Integer.parseInt(row[0]), Integer.parseInt(row[1]), pointerIds, xs, ys),
                  "motion action " + row[0] + " is taken");
            expected.append(row[5]).append('\n');
        }
        equal(q("input"), expected.toString(), "each action reaches the dispatcher with its fingers, converted");
        equal(q("active_touches"), "0", "every finger that went down has ended or been cancelled");
        equal(q("scene"), "0", "the splash stays");

        // The system reuses its event objects: what was queued keeps the positions of its moment.
        command("watch_input");
        events.onTouch(ZenEvents.ACTION_DOWN, 0, ids(3), at(360), at(640));
        CountDownLatch release = gl.hold();
        int[] moveIds = ids(3);
        float[] moveXs = at(72), moveYs = at(640);
        events.onTouch(ZenEvents.ACTION_MOVE, 0, moveIds, moveXs, moveYs);
        moveXs[0] = 999;
        moveYs[0] = 0;
        release.countDown();
        gl.sync();
        equal(q("input"), "began 3 320.0 480.0\nmoved 3 64.0 480.0\n", "a queued move keeps the positions it was given");

        // Arrays of different lengths are read up to the shortest; missing ones hand on nothing.
        command("watch_input");
        gl.run(() -> ZenRenderer.nativeTouchesMoved(ids(3, 4), at(144), at(640, 640)));
        gl.run(() -> ZenRenderer.nativeTouchesMoved(null, at(1), at(1)));
        gl.run(() -> ZenRenderer.nativeTouchesCancelled(ids(3), null, at(1)));
        equal(q("input"), "moved 3 128.0 480.0\n", "uneven arrays move only the fingers they describe in full");
        events.onTouch(ZenEvents.ACTION_UP, 0, ids(3), at(144), at(640));
        check(!events.onTouch(ZenEvents.ACTION_POINTER_DOWN, 4, ids(3), at(1), at(1)),
              "an action index outside the pointers is refused");
        check(!events.onTouch(8, 0, ids(3), at(1), at(1)), "a scroll or hover action is not the game's");
        check(!events.onKeyDown(24), "the volume key is left to the system");
        gl.sync();
        equal(q("active_touches"), "0", "no finger is left down");

        // ---- a tap on the entrance opens the hub ----
        check(framesUntilScene(surface, 1, 600), "the splash hands over to the entrance");
        frames(surface, 30);
        events.onTouch(ZenEvents.ACTION_DOWN, 0, ids(0), at(360), at(900));
        events.onTouch(ZenEvents.ACTION_UP, 0, ids(0), at(360), at(900));
        check(framesUntilScene(surface, 8, 120), "a tap on the entrance opens the hub");
        frames(surface, 90);
        final int litHub = egl ? gl.call(EglContext::litPixels) : 0;
        if (egl)
            check(litHub > 720 * 1280 / 4, "the GL renderer draws the hub into the surface (" + litHub + " pixels lit)");

        // ---- keys on the hub ----
        command("watch_input");
        check(events.onKeyDown(ZenEvents.KEYCODE_MENU), "the menu key is taken");
        gl.sync();
        check(host.count("showExitWarning") == 0, "the menu key asks nothing of the host");
        check(events.onKeyDown(ZenEvents.KEYCODE_BACK), "the back key is taken");
        gl.sync();
        equal(q("input"), "menu\nback\n", "both keys reach the key dispatcher in order");
        check(host.count("showExitWarning") == 1, "the back key on the hub asks the exit question");
        frames(surface, 5);
        equal(q("scene"), "8", "the hub stays while the host asks");
        command("unwatch_input");

        // ---- pause and resume ----
        events.onPause();
        gl.sync();
        equal(q("animating"), "0", "pausing the activity stops the frames");
        events.onResume();
        gl.sync();
        equal(q("animating"), "1", "resuming restarts them");

        // ---- a lost and recreated GL context ----
        if (egl)
            gl.run(() -> {
                EglContext.destroy();
                equal(EglContext.create(720, 1280), "", "the phone makes a new context");
            });
        gl.run(surface::onSurfaceCreated);
        equal(q("foreground_events"), "1", "a new context of the running game posts event_come_to_foreground once");
        gl.run(() -> surface.onSurfaceChanged(720, 1280));
        equal(q("launches"), "1", "and the game's start-up does not run again");
        frames(surface, 10);
        equal(q("scene"), "8", "the screen stays");
        equal(q("foreground_events"), "1", "frames after it post nothing more");
        if (egl) {
            // Textures left behind with the old context would sample black in the new one.
            final int litAgain = gl.call(EglContext::litPixels);
            check(litAgain * 10 >= litHub * 9,
                  "the new context draws the hub again with its textures (" + litAgain + " of " + litHub + " pixels lit)");
        }

        ZenSurface nextActivity = new ZenSurface(() -> check(false, "a second activity launches nothing"), unheld);
        gl.run(nextActivity::onSurfaceCreated);
        gl.run(() -> nextActivity.onSurfaceChanged(800, 1280));
        equal(q("foreground_events"), "2", "a renderer made for a new activity restores the context");
        equal(q("launches"), "1", "instead of starting the game again");
        equal(q("frame_size"), "800x1280", "its surface size is taken");
        equal(q("renderer_frame"), "800x1280", "by the renderer too");

        gl.run(() -> ZenRenderer.nativeInit(720, 1280));
        equal(q("foreground_events"), "3", "initialising a running game again is a recreated context");
        equal(q("launches"), "1", "which starts nothing");
        equal(q("frame_size"), "720x1280", "and takes the size");

        // ---- the host's exit, on the GL thread ----
        events.post(JniUtil::exitGame);
        gl.sync();
        equal(q("end_requested"), "1", "the host's exit ends the main loop");

        gl.stop();
        deleteTree(root);
        finish();
    }
}
