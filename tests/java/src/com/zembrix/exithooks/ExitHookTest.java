package com.zembrix.exithooks;

import com.zembrix.test.ChildExits;
import com.zembrix.test.ChildJvm;
import java.util.List;
import java.util.stream.Collectors;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;

/**
 * Child JVMs that exit while a router captures, with a shutdown hook of the program's own that
 * stops, closes or restarts the router or closes an adapter, the exit coming from the main thread
 * or from a callback; and child JVMs whose fetching threads idle in the SDK when the exit comes.
 * Each ends cleanly, as soon as an exit without the hook or the idle threads would.
 */
class ExitHookTest {
    // How each child exits, and how often it runs: before, the hooks that joined a thread parked by
    // the exit hung in every run (the adapter's close in three runs of four), and the idle threads
    // delayed every exit by the exit's whole bound.
    enum Exit {
        SLOW_LISTENER_OF_THE_STOP(false, 2),
        CLOSES_AN_ADAPTER_AFTER_THE_ROUTER(false, 3),
        RESTARTS_AND_STOPS(false, 2),
        FROM_A_RECEIVER_CLOSES(true, 2),
        FROM_A_RECEIVER_STOPS(true, 2),
        FROM_A_RECEIVER_RESTARTS_AND_STOPS(true, 2),
        FROM_FETCH_IMAGE_CLOSES_ITS_ADAPTER(false, 2),
        IDLE_WITH_A_FULL_BUFFER(false, 1),
        IDLE_AFTER_THE_INPUT_WAS_REPLACED(false, 1),
        IDLE_WITH_A_LONG_FETCH_INTERVAL(false, 1);

        final boolean fromReceiver;
        final int runs;

        Exit(boolean fromReceiver, int runs) {
            this.fromReceiver = fromReceiver;
            this.runs = runs;
        }
    }

    // Far above what an exit takes, far below the exit's own bound of five seconds.
    static final long CAP_MILLIS = 3_000;

    // Runs of each child, unless `zembrix.test.exitTimingRuns` says otherwise.
    static final Integer RUNS = Integer.getInteger("zembrix.test.exitTimingRuns");

    @ParameterizedTest(name = "{0}")
    @EnumSource(Exit.class)
    void theJvmEndsSoonAfterTheExit(Exit how) throws Exception {
        ChildExits.endSoonAfterTheExit(ChildJvm.command(ExitWithHooks.class, how.name()),
                RUNS != null ? RUNS : how.runs, CAP_MILLIS, ChildExits.CRASHES);
    }

    // The run's stop reached no Java: its router stayed reachable with its registrations (the child
    // ends with 3), and every exit waited for it. Callbacks that meet the full heap report it, so the
    // output may tell of exceptions in threads.
    @Test
    void aRunThatStopsWhileTheHeapIsFullLetsItsRouterGo() throws Exception {
        List<String> crashes = ChildExits.CRASHES.stream()
                .filter(crash -> !crash.equals("Exception in thread")).collect(Collectors.toList());
        ChildExits.endSoonAfterTheExit(ChildJvm.command(List.of("-Xmx64m"), ExitWithFullHeap.class),
                RUNS != null ? RUNS : 2, CAP_MILLIS, crashes);
    }
}
