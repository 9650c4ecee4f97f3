package com.zembrix.lifetimes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Waits;
import com.zembrix.utility.ProactiveImageSourceAdapter;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.function.Executable;

/** Image sources and counts shared by the lifetime suites. */
final class Sources {
    /** Four workers, and the original image in each result, so that filters are called too. */
    static final String SETTINGS =
            "{\"Templates\":[{\"Name\":\"Life\",\"MaxParallelTasks\":4,\"OutputOriginalImage\":1}]}";
    static final String TEMPLATE = "Life";
    static final int GRAYSCALED = ImagePixelFormat.IPF_GRAYSCALED;
    static final int SIDE = 16;
    /** How long a test's body may take before it counts as hung. */
    static final Duration WATCHDOG = Duration.ofSeconds(60);

    private Sources() {
    }

    static ImageData blank() {
        return new ImageData(new byte[SIDE * SIDE], SIDE, SIDE, SIDE, GRAYSCALED, 0, null);
    }

    /** Hands out `count` blank images from Java, then runs dry. */
    static class Finite extends ImageSourceAdapter {
        private final AtomicInteger remaining;

        Finite(int count) {
            remaining = new AtomicInteger(count);
        }

        @Override
        public boolean hasNextImageToFetch() {
            return remaining.get() > 0 && !isClosed();
        }

        @Override
        public ImageData getImage() {
            return remaining.getAndDecrement() > 0 ? blank() : null;
        }
    }

    /** Fetches blank images on the SDK's fetching thread for as long as it fetches. */
    static class Fetching extends ProactiveImageSourceAdapter {
        @Override
        protected ImageData fetchImage() {
            return blank();
        }
    }

    /** A directory of files that no decoder reads: a fetcher reports each one as an error. */
    static Path unreadableFiles(Path directory, int count) throws IOException {
        for (int index = 0; index < count; index++) {
            Files.write(directory.resolve("bad-" + index + ".png"), new byte[] {1, 2, 3, (byte) index});
        }
        return directory;
    }

    /**
     * Runs {@code body} under the watchdog, and checks that as much is alive after it as before it
     * once the garbage it left has been collected.
     */
    static void leavesNothingAlive(Executable body) throws InterruptedException {
        Alive before = Alive.before();
        assertTimeoutPreemptively(WATCHDOG, body);
        assertEquals(before, Alive.settle(before));
    }

    /** What the stand-in has alive of what these suites make. */
    record Alive(long routers, long callbacks, long adapters) {
        static Alive now() {
            return new Alive(RouterControl.liveRouters(), RouterControl.liveRouterCallbacks(),
                    RouterControl.liveImageSourceAdapters());
        }

        /** What is alive once the garbage that earlier tests left has been collected. */
        static Alive before() throws InterruptedException {
            return Waits.quiet(Alive::now);
        }

        /** Collects garbage until as much is alive as in {@code before}; answers what is. */
        static Alive settle(Alive before) throws InterruptedException {
            Waits.collectUntil(() -> now().equals(before));
            return now();
        }
    }
}
