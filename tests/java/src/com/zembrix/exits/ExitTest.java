package com.zembrix.exits;

import com.zembrix.test.ChildJvm;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;

/**
 * A JVM that exits while its router's sixteen workers capture ends cleanly: no crash report, no
 * sanitizer report, no JNI warning, exit code 0. Run often enough to catch a fault that strikes one
 * exit in twenty-five.
 */
class ExitTest {
    static final int RUNS = Integer.getInteger("zembrix.test.exitRuns", 100);
    static final int AT_ONCE = 4;
    static final long CHILD_SECONDS = 60;
    static final String[] CRASHES = {
        "A fatal error has been detected", "SIGSEGV", "AddressSanitizer", "runtime error:", "WARNING in native method",
        "FATAL ERROR in native method",
    };

    static List<String> command() throws Exception {
        return ChildJvm.command(ExitWhileCapturing.class);
    }

    // The child's exit code and everything it printed. The output goes to a file, so that a child
    // that hangs with its output open is still ended by the watchdog.
    static String runOnce(List<String> command, Path directory) throws IOException, InterruptedException {
        Path log = Files.createTempFile(directory, "child-", ".log");
        Process child = new ProcessBuilder(command).directory(directory.toFile()).redirectErrorStream(true)
                .redirectOutput(log.toFile()).start();
        boolean ended = child.waitFor(CHILD_SECONDS, TimeUnit.SECONDS);
        if (!ended) {
            child.destroyForcibly().waitFor();
        }
        String output = new String(Files.readAllBytes(log), StandardCharsets.UTF_8);
        Files.delete(log);
        return (ended ? child.exitValue() + "\n" : "hung\n") + output;
    }

    @Test
    void exitingWhileSixteenWorkersCaptureEndsCleanly(@org.junit.jupiter.api.io.TempDir Path directory)
            throws Exception {
        List<String> command = command();
        ExecutorService pool = Executors.newFixedThreadPool(AT_ONCE);
        try {
            List<Future<String>> runs = new ArrayList<>();
            for (int run = 0; run < RUNS; run++) {
                runs.add(pool.submit(() -> runOnce(command, directory)));
            }
            int clean = 0;
            String first = null;
            for (Future<String> run : runs) {
                String result = run.get();
                boolean crashed = !result.startsWith("0\n") || !result.contains("capturing");
                for (String crash : CRASHES) {
                    crashed |= result.contains(crash);
                }
                if (!crashed) {
                    clean++;
                } else if (first == null) {
                    first = result;
                }
            }
            if (first != null) {
                throw new AssertionError((RUNS - clean) + " of " + RUNS + " runs did not end cleanly; the first:\n"
                        + first);
            }
        } finally {
            pool.shutdownNow();
        }
    }
}
