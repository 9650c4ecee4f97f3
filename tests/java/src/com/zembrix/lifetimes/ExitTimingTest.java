package com.zembrix.lifetimes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.test.ChildJvm;
import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;

/**
 * Child JVMs that exit while callbacks run: from inside a callback, and from the main thread while
 * a callback closes the router, with and without another callback stuck in Java; and from both
 * while callbacks keep restarting routers. Each ends cleanly, and the exit waits for a stuck
 * callback at most once the hook's bound of five seconds. The caps below are far above what an exit
 * takes; they fail an exit that waits the bound where nothing is stuck, or twice where something is.
 */
class ExitTimingTest {
    static final Integer RUNS = Integer.getInteger("zembrix.test.exitTimingRuns");
    static final String[] CRASHES = {
        "A fatal error has been detected", "SIGSEGV", "AddressSanitizer", "runtime error:", "WARNING in native method",
        "FATAL ERROR in native method", "Exception in thread",
    };

    // Runs of each child, unless `zembrix.test.exitTimingRuns` says otherwise: an exit that waited
    // for a router closed from a callback did so in a third of the runs or more; one that waited for
    // a run restarted from a callback, in half the runs from the main thread, in a tenth from a
    // callback.
    enum Exit {
        FROM_A_CALLBACK(true, false, false, 3_000, 4),
        WHILE_A_CALLBACK_CLOSES_THE_ROUTER(false, false, false, 3_000, 6),
        WHILE_A_CALLBACK_CLOSES_THE_ROUTER_AND_ANOTHER_IS_STUCK(false, true, false, 8_000, 1),
        FROM_A_CALLBACK_WHILE_CALLBACKS_RESTART_ROUTERS(true, false, true, 3_000, 20),
        WHILE_CALLBACKS_RESTART_ROUTERS(false, false, true, 3_000, 6);

        final boolean fromCallback;
        final boolean stuck;
        final boolean restarting;
        final long capMillis;
        final int runs;

        Exit(boolean fromCallback, boolean stuck, boolean restarting, long capMillis, int runs) {
            this.fromCallback = fromCallback;
            this.stuck = stuck;
            this.restarting = restarting;
            this.capMillis = capMillis;
            this.runs = runs;
        }
    }

    @ParameterizedTest(name = "{0}")
    @EnumSource(Exit.class)
    void theJvmEndsSoonAfterTheExit(Exit how) throws Exception {
        List<String> command = ChildJvm.command(ExitFromCallback.class, how.name());
        for (int run = 0; run < (RUNS != null ? RUNS : how.runs); run++) {
            Process child = new ProcessBuilder(command).redirectErrorStream(true).start();
            StringBuilder output = new StringBuilder();
            long exiting = 0;
            try (BufferedReader lines = new BufferedReader(
                    new InputStreamReader(child.getInputStream(), StandardCharsets.UTF_8))) {
                // The output closes when the child ends; a child that hangs is ended by the watchdog.
                Thread watchdog = new Thread(() -> {
                    try {
                        if (!child.waitFor(60, TimeUnit.SECONDS)) {
                            child.destroyForcibly();
                        }
                    } catch (InterruptedException e) {
                        child.destroyForcibly();
                    }
                });
                watchdog.setDaemon(true);
                watchdog.start();
                for (String line = lines.readLine(); line != null; line = lines.readLine()) {
                    if (line.equals("exiting") && exiting == 0) {
                        exiting = System.nanoTime();
                    }
                    output.append(line).append('\n');
                }
            }
            child.waitFor();
            long ended = System.nanoTime();
            for (String crash : CRASHES) {
                assertFalse(output.toString().contains(crash), output::toString);
            }
            assertEquals(0, child.exitValue(), output::toString);
            assertTrue(exiting != 0, output::toString);
            long millis = TimeUnit.NANOSECONDS.toMillis(ended - exiting);
            assertTrue(millis < how.capMillis, "the exit took " + millis + " ms");
        }
    }
}
