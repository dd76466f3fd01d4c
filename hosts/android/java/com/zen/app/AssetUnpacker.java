package com.zen.app;

import android.content.res.AssetManager;
import android.util.Log;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;

/**
 * Copies the game's assets out of the APK into a folder, because the game reads its assets as
 * plain files. The build packs them under {@link #ROOT} (the APK's top level also lists the
 * system's own assets on some devices). The copy is redone only when the application's version
 * changes; a stamp file written last marks a finished copy, so an interrupted one is redone.
 */
final class AssetUnpacker {
    private static final String TAG = "ZenithRun";
    private static final String STAMP = ".unpacked";
    /** The folder of the APK's assets that holds the game's asset tree. */
    static final String ROOT = "zen";

    private AssetUnpacker() {}

    /** Makes {@code target} hold the assets of version {@code version}; false when the copy failed. */
    static boolean unpack(AssetManager assets, File target, String version) {
        File stamp = new File(target, STAMP);
        if (version.equals(readStamp(stamp))) return true;
        try {
            deleteTree(target);
            copyTree(assets, ROOT, target);
            writeStamp(stamp, version);
            return true;
        } catch (IOException e) {
            Log.e(TAG, "Cannot unpack the game's assets.", e);
            return false;
        }
    }

    // An asset path that lists no entries is a file (AssetManager has no other way to tell).
    private static void copyTree(AssetManager assets, String path, File target) throws IOException {
        String[] entries = assets.list(path);
        if (entries == null || entries.length == 0) {
            copyFile(assets, path, target);
            return;
        }
        if (!target.isDirectory() && !target.mkdirs()) throw new IOException("cannot make " + target);
        for (String entry : entries) {
            copyTree(assets, path + "/" + entry, new File(target, entry));
        }
    }

    private static void copyFile(AssetManager assets, String path, File target) throws IOException {
        byte[] buffer = new byte[64 * 1024];
        try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
            for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
        }
    }

    private static String readStamp(File stamp) {
        byte[] buffer = new byte[256];
        int length = 0;
        try (InputStream in = new FileInputStream(stamp)) {
            for (int n; length < buffer.length && (n = in.read(buffer, length, buffer.length - length)) > 0;) {
                length += n;
            }
        } catch (IOException e) {
            return "";
        }
        return new String(buffer, 0, length, StandardCharsets.UTF_8);
    }

    private static void writeStamp(File stamp, String version) throws IOException {
        try (OutputStream out = new FileOutputStream(stamp)) {
            out.write(version.getBytes(StandardCharsets.UTF_8));
        }
    }

    private static void deleteTree(File file) throws IOException {
        File[] children = file.listFiles();
        if (children != null) {
            for (File child : children) deleteTree(child);
        }
        if (file.exists() && !file.delete()) throw new IOException("cannot delete " + file);
    }
}
