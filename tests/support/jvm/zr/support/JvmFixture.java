package zr.support;

// What the JVM tests of the JNI library share: checks that count failures, a temporary folder,
// plain pictures for a small asset tree, and a GL thread like the one of the host's GL view.

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.concurrent.Callable;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.Executor;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import java.util.stream.Stream;
import javax.imageio.ImageIO;

public final class JvmFixture {
    private static int failures = 0;

    private JvmFixture() {}

    /** Records one check; prints it either way. */
    public static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.err.println("FAILED: " + what);
        } else {
            System.out.println("ok: " + what);
        }
    }

    /** Checks that two texts are equal. */
    public static void equal(String actual, String expected, String what) {
        check(expected.equals(actual), what + " (expected \"" + expected + "\", got \"" + actual + "\")");
    }

    /** Ends the program: status 1 when any check failed. */
    public static void finish() {
        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
        System.exit(0);
    }

    /** A plain picture (PNG content whatever the name says: the game reads content, not names). */
    public static void picture(Path assets, String name, int w, int h) throws IOException {
        Path path = assets.resolve(name);
        Files.createDirectories(path.getParent());
        BufferedImage image = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) image.setRGB(x, y, 0xFF3080C0);
        check(ImageIO.write(image, "png", path.toFile()), "wrote " + name);
    }

    /** Removes a temporary folder and everything in it. */
    public static void deleteTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path p : (Iterable<Path>) paths.sorted(Comparator.reverseOrder())::iterator) Files.deleteIfExists(p);
        }
    }

    /** The generated asset tree the build passes in ({@code -Dzr.assets=...}). */
    public static Path builtAssets() {
        String dir = System.getProperty("zr.assets", "");
        check(!dir.isEmpty() && Files.isDirectory(Path.of(dir)), "the built asset tree is at \"" + dir + "\"");
        return Path.of(dir).toAbsolutePath();
    }

    /**
     * One thread that runs everything handed to it in order, as the GL view's thread runs its
     * queued events and frames. It can be held still, so that what is queued meanwhile waits.
     */
    public static final class GlThread implements Executor {
        private final ExecutorService thread = Executors.newSingleThreadExecutor(r -> new Thread(r, "gl"));

        /** Queues a task (what {@code queueEvent} does). */
        @Override
        public void execute(Runnable task) {
            thread.execute(task);
        }

        /** Runs a task on the thread and waits for it. */
        public void run(Runnable task) {
            call(() -> {
                task.run();
                return null;
            });
        }

        /** Runs a task on the thread and waits for its answer. */
        public <T> T call(Callable<T> task) {
            try {
                return thread.submit(task).get(60, TimeUnit.SECONDS);
            } catch (InterruptedException | ExecutionException | TimeoutException e) {
                throw new IllegalStateException("the GL thread did not finish a task", e);
            }
        }

        /** Waits until everything queued so far has run. */
        public void sync() {
            run(() -> {});
        }

        /** Keeps the thread busy until the returned latch is counted down. */
        public CountDownLatch hold() {
            CountDownLatch release = new CountDownLatch(1);
            thread.execute(() -> {
                try {
                    release.await();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            });
            return release;
        }

        /** Ends the thread. */
        public void stop() {
            thread.shutdownNow();
        }
    }
}
