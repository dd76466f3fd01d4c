package com.zen.app;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Context;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.os.Build;
import android.os.Bundle;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.provider.Settings;
import android.util.Log;
import android.view.KeyEvent;
import android.view.ViewGroup;
import android.view.WindowManager;
import android.widget.FrameLayout;
import android.widget.VideoView;

import com.android.jni.utils.JniUtil;
import com.zen.lib.ZenEvents;
import com.zen.lib.ZenRenderer;
import com.zen.lib.ZenSurface;

import java.io.File;

/**
 * The game's one activity: a full-screen GL view that runs the game, the activity's lifecycle and
 * keys handed to the game on the GL thread, and the services the game asks of its host.
 *
 * Threads: the game runs on the GL view's thread and calls the {@link JniUtil.Host} methods there;
 * anything that touches views moves to the UI thread, and every call back into the game (a video's
 * end, the exit) is queued onto the GL thread again.
 */
public class ZenActivity extends Activity implements JniUtil.Host {
    private static final String TAG = "ZenithRun";
    private static final long VIBRATION_MS = 200;

    private FrameLayout root;
    private ZenGLSurfaceView view;
    private ZenEvents events;
    private File assetDir;
    private VideoView video;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        ZenRenderer.loadLibrary();
        JniUtil.setHost(this);

        assetDir = new File(getFilesDir(), "assets");
        final File dataDir = new File(getFilesDir(), "data");
        final String version = versionStamp();
        // Runs on the GL thread just before the game starts, so the copy never blocks the UI.
        ZenSurface surface = new ZenSurface(() -> {
            if (!AssetUnpacker.unpack(getAssets(), assetDir, version)) {
                Log.e(TAG, "The game starts without its assets.");
            }
            ZenRenderer.nativeSetPaths(assetDir.getAbsolutePath(), dataDir.getAbsolutePath());
        });
        view = new ZenGLSurfaceView(this, surface);
        events = view.getEvents();
        root = new FrameLayout(this);
        root.addView(view, new FrameLayout.LayoutParams(ViewGroup.LayoutParams.MATCH_PARENT,
                ViewGroup.LayoutParams.MATCH_PARENT));
        setContentView(root);
    }

    @Override
    protected void onPause() {
        // Queued first, so the game pauses before the view's thread stops drawing.
        events.onPause();
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        events.onResume();
    }

    @Override
    protected void onDestroy() {
        JniUtil.setHost(null);
        super.onDestroy();
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (event.getRepeatCount() == 0 && events.onKeyDown(keyCode)) return true;
        // A held back or menu key repeats: still the game's, but pressed only once.
        if (keyCode == ZenEvents.KEYCODE_BACK || keyCode == ZenEvents.KEYCODE_MENU) return true;
        return super.onKeyDown(keyCode, event);
    }

    // ---- what the game asks of its host (called on the GL thread) ------------------------------

    @Override
    public void showExitWarning() {
        runOnUiThread(() -> new AlertDialog.Builder(this)
                .setMessage(R.string.exit_question)
                .setPositiveButton(R.string.exit_yes, (dialog, which) -> exit())
                .setNegativeButton(R.string.exit_no, null)
                .show());
    }

    @Override
    public void vibrat() {
        Vibrator vibrator = (Vibrator) getSystemService(Context.VIBRATOR_SERVICE);
        if (vibrator == null || !vibrator.hasVibrator()) return;
        if (Build.VERSION.SDK_INT >= 26) {
            vibrator.vibrate(VibrationEffect.createOneShot(VIBRATION_MS, VibrationEffect.DEFAULT_AMPLITUDE));
        } else {
            vibrateBeforeOreo(vibrator);
        }
    }

    @SuppressWarnings("deprecation")
    private static void vibrateBeforeOreo(Vibrator vibrator) {
        vibrator.vibrate(VIBRATION_MS);
    }

    @Override
    public void playVideo(final String name) {
        final File file = new File(assetDir, name);
        runOnUiThread(() -> {
            if (video != null) return;
            video = new VideoView(this);
            video.setVideoPath(file.getAbsolutePath());
            // The end, an error and a tap (skipping) all finish the video the same way.
            video.setOnCompletionListener(player -> videoEnded(name));
            video.setOnErrorListener((player, what, extra) -> {
                Log.e(TAG, "Cannot play " + name + ".");
                videoEnded(name);
                return true;
            });
            video.setOnTouchListener((v, event) -> {
                if (event.getActionMasked() == android.view.MotionEvent.ACTION_UP) videoEnded(name);
                return true;
            });
            root.addView(video, new FrameLayout.LayoutParams(ViewGroup.LayoutParams.MATCH_PARENT,
                    ViewGroup.LayoutParams.MATCH_PARENT));
            video.start();
        });
    }

    @Override
    public String getDeviceId() {
        String id = Settings.Secure.getString(getContentResolver(), Settings.Secure.ANDROID_ID);
        return id != null ? id : "";
    }

    // ---- helpers ----------------------------------------------------------------------------------

    /** UI thread: removes the video and tells the game, once. */
    private void videoEnded(final String name) {
        if (video == null) return;
        video.stopPlayback();
        root.removeView(video);
        video = null;
        events.post(() -> JniUtil.videoDone(name));
    }

    /** UI thread: the player confirmed leaving. The game ends its loop, then the process ends. */
    private void exit() {
        events.post(() -> {
            JniUtil.exitGame();
            runOnUiThread(() -> {
                finishAffinity();
                System.exit(0);
            });
        });
    }

    /** Changes with every build installed, so the assets are unpacked again after an update. */
    private String versionStamp() {
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            return info.versionName + "/" + info.lastUpdateTime;
        } catch (PackageManager.NameNotFoundException e) {
            return "unknown";
        }
    }
}
