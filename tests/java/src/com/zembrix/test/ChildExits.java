package com.zembrix.test;

import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.concurrent.TimeUnit;

/**
 * Runs child JVMs that print "exiting" right before they call {@code System.exit}, and checks how
 * each ends: exit code 0, none of the crash reports, and the end within a cap of the exit.
 */
public final class ChildExits {
    /** A crash, a sanitizer's or the JVM's report, a JNI warning, an exception no one caught. */
    public static final List<String> CRASHES = List.of("A fatal error has been detected", "SIGSEGV",
            "AddressSanitizer", "runtime error:", "WARNING in native method", "FATAL ERROR in native method",
            "Exception in thread");
    /** How long a child may take in all before the watchdog ends it, and it fails. */
    static final long WATCHDOG_SECONDS = 60;

    private ChildExits() {
    }

    /**
     * Runs the child {@code runs} times: each must end cleanly, within {@code capMillis} of printing
     * "exiting", with none of {@code crashes} in its output.
     */
    public static void endSoonAfterTheExit(List<String> command, int runs, long capMillis, List<String> crashes)
            throws Exception {
        for (int run = 0; run < runs; run++) {
            Process child = new ProcessBuilder(command).redirectErrorStream(true).start();
            StringBuilder output = new StringBuilder();
            long exiting = 0;
            try (BufferedReader lines = new BufferedReader(
                    new InputStreamReader(child.getInputStream(), StandardCharsets.UTF_8))) {
                // The output closes when the child ends; a child that hangs is ended by the watchdog.
                Thread watchdog = new Thread(() -> {
                    try {
                        if (!child.waitFor(WATCHDOG_SECONDS, TimeUnit.SECONDS)) {
                            child.destroyForcibly();
                        }
                    } catch (InterruptedException e) {
                        child.destroyForcibly();
                    }
                });
                watchdog.setDaemon(true);
                watchdog.start();
                for (String line = lines.readLine(); line != null; line = lines.readLine()) {
                    // A line that another thread's report began may end in it.
                    if (line.endsWith("exiting") && exiting == 0) {
                        exiting = System.nanoTime();
                    }
                    output.append(line).append('\n');
                }
            }
            child.waitFor();
            long ended = System.nanoTime();
            String printed = output.toString();
            for (String crash : crashes) {
                if (printed.contains(crash)) {
                    throw new AssertionError("run " + run + " reported \"" + crash + "\":\n" + printed);
                }
            }
            if (child.exitValue() != 0) {
                throw new AssertionError("run " + run + " ended with " + child.exitValue() + ":\n" + printed);
            }
            if (exiting == 0) {
                throw new AssertionError("run " + run + " never exited:\n" + printed);
            }
            long millis = TimeUnit.NANOSECONDS.toMillis(ended - exiting);
            if (millis >= capMillis) {
                throw new AssertionError("run " + run + ": the exit took " + millis + " ms");
            }
        }
    }
}
