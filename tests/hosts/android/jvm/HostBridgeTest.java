// Drives the game's JNI library from a real Java virtual machine through the host's own classes:
// the load entry point, the renderer's calls, every host callback, and what the game asks of the
// host in return. Exits 0 when every check holds.

import com.android.jni.utils.JniUtil;
import com.android.pay.ChartboostHelper;
import com.android.pay.HuaweiCharge;
import com.android.pay.ICharge;
import com.android.pay.PayHelper;
import com.zen.lib.ZenDiagnostics;
import com.zen.lib.ZenRenderer;

import static zr.support.JvmFixture.check;
import static zr.support.JvmFixture.deleteTree;
import static zr.support.JvmFixture.equal;
import static zr.support.JvmFixture.finish;
import static zr.support.JvmFixture.picture;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

public final class HostBridgeTest {

    /** A host that records what the game asks of it. */
    static final class RecordingHost implements JniUtil.Host {
        final List<String> calls = new ArrayList<>();

        @Override public void showExitWarning() { calls.add("showExitWarning"); }
        @Override public void vibrat() { calls.add("vibrat"); }
        @Override public void playVideo(String name) { calls.add("playVideo " + name); }
        @Override public String getDeviceId() { calls.add("getDeviceId"); return "jvm-device"; }

        int count(String call) {
            int n = 0;
            for (String c : calls) if (c.equals(call)) n++;
            return n;
        }
    }

    /** A payment service that records the packs the game asks to charge. */
    static final class RecordingService implements HuaweiCharge.Service {
        final List<Integer> started = new ArrayList<>();
        @Override public void startCharge(int index, HuaweiCharge charge) { started.add(index); }
    }

    /** A charge object of another channel: it has no price texts the game can read. */
    static final class OtherCharge extends ICharge {
        @Override public void purchase(int index) { purchaseFinished(index, false); }
    }

    /** A charge object whose service breaks: starting a charge throws. */
    static final class ThrowingCharge extends ICharge {
        @Override public void purchase(int index) { throw new IllegalStateException("charge service gone"); }
    }

    static String q(String name) { return ZenDiagnostics.query(name); }

    static int qi(String name) { return Integer.parseInt(q(name)); }

    static void frames(int n) {
        for (int i = 0; i < n; i++) ZenRenderer.nativeRender();
    }

    public static void main(String[] args) throws IOException {
        ZenRenderer.loadLibrary();
        check(ZenDiagnostics.jniVersion() == 0x00010004, "the library reports JNI 1.4 on load");

        Path root = Files.createTempDirectory("zr-jvm");
        Path assets = Files.createDirectories(root.resolve("assets"));
        Path data = root.resolve("data");
        Files.write(assets.resolve("translate.json"),
                "[{\"key\":\"gear_err\",\"string\":\"Out of power \u2605\"}]".getBytes(StandardCharsets.UTF_8));
        Files.write(assets.resolve("channel.conf"), "{\"channel\":\"Huawei\"}".getBytes(StandardCharsets.UTF_8));
        picture(assets, "logo.png", 40, 20);
        picture(assets, "entrance/background.webp", 64, 96);
        picture(assets, "entrance/title.webp", 50, 10);
        picture(assets, "entrance/actor1.webp", 12, 12);
        picture(assets, "comm/press.png", 30, 8);

        RecordingHost host = new RecordingHost();
        JniUtil.setHost(host);
        RecordingService service = new RecordingService();
        String[] prices = {"5.00", "6.00", "8.00", "10.00", "15.00", "30.00", "2.00"};
        PayHelper.setCharge(new HuaweiCharge(prices, service));

        // ---- start-up through the renderer ----
        ZenRenderer.nativeSetPaths(assets.toString(), data.toString());
        ZenRenderer.nativeInit(720, 1280);
        equal(q("launches"), "1", "the first renderer initialisation starts the game");
        equal(q("frame_size"), "720x1280", "the surface size becomes the frame size");
        equal(q("scene"), "0", "the splash is the first screen");
        frames(200);
        equal(q("scene"), "1", "the splash hands over to the entrance");
        equal(q("launch_time"), "1", "the launch is counted");
        check(host.count("getDeviceId") > 0, "saving the archive asks the host for the device id");
        check(Files.exists(data.resolve("archive.dat")), "the archive is written to the host's folder");

        // ---- lifecycle ----
        ZenRenderer.nativeOnPause();
        equal(q("animating"), "0", "going to the background stops the frames");
        ZenRenderer.nativeOnResume();
        equal(q("animating"), "1", "coming back restarts them");

        // ---- the back key on the entrance asks the host ----
        frames(40);
        ZenRenderer.nativeKeyBack();
        check(host.count("showExitWarning") == 1, "the back key on the entrance shows the host's exit warning");

        // ---- charges ----
        int diamonds = qi("diamond");
        equal(ZenDiagnostics.command("purchase 3"), "ok", "a charge starts");
        check(service.started.size() == 1 && service.started.get(0) == 3, "the host is asked to charge pack 3");
        equal(q("purchasing"), "1", "the waiting overlay shows while the host charges");
        ICharge.purchaseFinished(3, true);
        check(qi("diamond") == diamonds + 27, "pack 3 grants 27 diamonds");
        equal(q("charge_callbacks"), "1", "the charge callback runs once");
        equal(q("purchasing"), "0", "the overlay goes away");

        diamonds = qi("diamond");
        ZenDiagnostics.command("purchase 2");
        ICharge.purchaseFinished(2, false);
        check(qi("diamond") == diamonds, "a failed charge grants nothing");
        equal(q("charge_callbacks"), "1", "a failed charge calls nothing back");
        equal(q("purchasing"), "0", "a failed charge removes the overlay");

        diamonds = qi("diamond");
        ZenDiagnostics.command("purchase 5");
        ICharge.purchaseFinished(5, true);
        check(qi("diamond") == diamonds + 110, "pack 5 grants the 110 diamonds the shop shows");

        ZenDiagnostics.command("purchase 6");
        ICharge.purchaseFinished(6, true);
        equal(q("charge_state"), "1", "the first-charge pack marks the archive charged");

        equal(ZenDiagnostics.command("price 5"), "30.00", "price texts come from the host's charge object");
        PayHelper.setCharge(new OtherCharge());
        equal(ZenDiagnostics.command("price 5"), "", "another channel's charge object gives no price text");
        ZenDiagnostics.command("purchase 1");
        equal(q("purchasing"), "0", "a charge that fails at once leaves no overlay");
        PayHelper.setCharge(new ThrowingCharge());
        diamonds = qi("diamond");
        String callbacks = q("charge_callbacks");
        equal(ZenDiagnostics.command("purchase 3"), "ok", "a charge whose host call throws is asked for");
        equal(q("purchasing"), "0", "a charge whose host call threw leaves no overlay");
        check(qi("diamond") == diamonds, "a charge whose host call threw grants nothing");
        equal(q("charge_callbacks"), callbacks, "a charge whose host call threw calls nothing back");
        PayHelper.setCharge(null);

        // ---- the audio switch ----
        JniUtil.soundControl(false);
        check(q("bgm_open").equals("0") && q("sound_open").equals("0"), "the host switch turns music and effects off");
        JniUtil.soundControl(true);
        check(q("bgm_open").equals("1") && q("sound_open").equals("1"), "and both on again");
        check(Files.exists(data.resolve("config.json")), "the switches are saved");

        // ---- localised strings ----
        equal(JniUtil.getLocalString("gear_err"), "Out of power \u2605", "a localised string reaches Java");
        equal(JniUtil.getLocalString("no_such_key"), "no_such_key", "an unknown key comes back as itself");
        equal(JniUtil.getLocalString(null), "", "no key gives an empty string");

        // ---- the story video ----
        equal(ZenDiagnostics.command("scene story"), "ok", "the story screen opens");
        frames(40);
        check(host.calls.contains("playVideo video/story.mp4"), "the story screen asks the host to play its video");
        JniUtil.videoDone("video/other.mp4");
        frames(5);
        equal(q("scene"), "13", "another video's end leaves the story in place");
        JniUtil.videoDone("video/story.mp4");
        frames(5);
        equal(q("last_video"), "video/story.mp4", "the video's end is posted with its name");
        equal(q("scene"), "8", "the story's end opens the hub");

        // ---- rewarded video, vibration, the two quiet entry points ----
        ChartboostHelper.onRewardedVideoCompleted();
        equal(q("reward_videos"), "1", "a rewarded video is posted to the game");
        ZenDiagnostics.command("vibrate");
        check(host.count("vibrat") == 1, "the game's vibration reaches the host");
        equal(ZenDiagnostics.command("device_id"), "jvm-device", "the device id comes from the host");
        JniUtil.download();
        JniUtil.ignore();
        frames(2);

        // ---- a recreated surface ----
        ZenRenderer.nativeInit(720, 1280);
        equal(q("foreground_events"), "1", "a recreated surface posts event_come_to_foreground");
        equal(q("launches"), "1", "and does not run the start-up again");
        equal(q("scene"), "8", "the screen stays");

        // ---- exit ----
        JniUtil.exitGame();
        equal(q("end_requested"), "1", "exitGame ends the main loop");
        frames(2);

        deleteTree(root);
        finish();
    }
}
