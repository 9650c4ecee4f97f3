package com.zembrix.lifetimes;

import com.zembrix.test.ChildExits;
import com.zembrix.test.ChildJvm;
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
        ChildExits.endSoonAfterTheExit(ChildJvm.command(ExitFromCallback.class, how.name()),
                RUNS != null ? RUNS : how.runs, how.capMillis, ChildExits.CRASHES);
    }
}
