// Drives the game's JNI library with a host that lacks every method the game calls: each call
// logs its missing method, gives its default and leaves the game running.

import com.zen.lib.ZenDiagnostics;
import com.zen.lib.ZenRenderer;

import static zr.support.JvmFixture.check;
import static zr.support.JvmFixture.deleteTree;
import static zr.support.JvmFixture.finish;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

public final class BareHostTest {

    /** Runs a command with a fresh log; true when the log then holds `line`. */
    static boolean logs(String command, String expectedAnswer, String line) {
        ZenDiagnostics.command("clear_log");
        String answer = ZenDiagnostics.command(command);
        String log = ZenDiagnostics.query("log");
        check(expectedAnswer.equals(answer), command + " answers \"" + expectedAnswer + "\" (got \"" + answer + "\")");
        return log.contains(line + "\n");
    }

    public static void main(String[] args) throws IOException {
        ZenRenderer.loadLibrary();
        Path root = Files.createTempDirectory("zr-jvm-bare");
        ZenRenderer.nativeSetPaths(root.resolve("assets").toString(), root.resolve("data").toString());
        ZenRenderer.nativeInit(640, 960);
        ZenRenderer.nativeRender();

        check(logs("exit_warning", "ok", "no function named \"showExitWarning\" in jni !"),
              "a missing exit warning is logged");
        check(logs("device_id", "", "no function named \"getDeviceId\" in jni !"),
              "a missing device id is logged and gives an empty id");
        check(logs("vibrate", "ok", "No function named \"vibrat\" in jni !"), "a missing vibration is logged");
        check(logs("play_video video/story.mp4", "ok", "No function named \"playVideo\" in jni !"),
              "a missing video player is logged");
        check(logs("price 6", "", "No function named \"getCharge\" in jni !"),
              "a missing charge object is logged and gives no price");
        check(logs("purchase 1", "ok", "No function named \"purchase\" in jni !"), "a missing charge is logged");
        check("0".equals(ZenDiagnostics.query("purchasing")), "a charge the host cannot start leaves no overlay");

        for (int i = 0; i < 10; i++) ZenRenderer.nativeRender();
        check("1".equals(ZenDiagnostics.query("animating")), "the game keeps running");

        deleteTree(root);
        finish();
    }
}
