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
 * or from a callback; child JVMs whose fetching threads idle in the SDK when the exit comes; and
 * child JVMs in which callbacks on one or two threads of one or two routers call
 * {@code System.exit}, which the JVM blocks for good on all but the first exiting thread: first of
 * all, or once the main thread's exit has begun, with a hook of the program's own that stops, closes
 * or joins a closing of one to three routers, or with none. Each ends cleanly, as soon as an exit
 * without the hook, the idle threads or the blocked callbacks would.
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

    // What the program's own hook does with every router: nothing, stopCapturing(), close(), or a
    // close on a thread of its own that it joins.
    enum Hook { NONE, STOPS, CLOSES, JOINS }

    // Who calls System.exit, on how many routers, with which hook: before, a hook that stopped or
    // closed a router whose callback exited behind the main thread never ended, and the exit waited
    // its whole bound for the router of every exiting callback but the first.
    enum Shape {
        MAIN_THEN_ONE_CALLBACK_HOOK_STOPS(true, 1, 1, 1, Hook.STOPS),
        MAIN_THEN_ONE_CALLBACK_WHILE_THE_HOOK_STOPS(true, 1, 1, 1, Hook.STOPS, true),
        MAIN_THEN_ONE_CALLBACK_WHILE_THE_HOOK_CLOSES(true, 1, 1, 1, Hook.CLOSES, true),
        MAIN_THEN_TWO_CALLBACKS_OF_TWO_ROUTERS_WHILE_THE_HOOK_JOINS(true, 2, 2, 2, Hook.JOINS, true),
        MAIN_THEN_ONE_CALLBACK_HOOK_CLOSES(true, 1, 1, 1, Hook.CLOSES),
        MAIN_THEN_ONE_CALLBACK_HOOK_JOINS(true, 1, 1, 1, Hook.JOINS),
        MAIN_THEN_TWO_CALLBACKS_OF_ONE_ROUTER_HOOK_CLOSES(true, 1, 2, 1, Hook.CLOSES),
        MAIN_THEN_TWO_CALLBACKS_OF_TWO_ROUTERS_HOOK_CLOSES(true, 2, 2, 2, Hook.CLOSES),
        MAIN_THEN_ONE_CALLBACK_HOOK_CLOSES_THREE_ROUTERS(true, 3, 1, 1, Hook.CLOSES),
        MAIN_THEN_ONE_CALLBACK(true, 1, 1, 1, Hook.NONE),
        MAIN_THEN_TWO_CALLBACKS_OF_TWO_ROUTERS(true, 2, 2, 2, Hook.NONE),
        TWO_CALLBACKS_OF_TWO_ROUTERS(false, 2, 2, 2, Hook.NONE),
        TWO_CALLBACKS_OF_TWO_ROUTERS_HOOK_STOPS(false, 2, 2, 2, Hook.STOPS),
        TWO_CALLBACKS_OF_TWO_ROUTERS_HOOK_CLOSES(false, 2, 2, 2, Hook.CLOSES),
        TWO_CALLBACKS_OF_TWO_ROUTERS_HOOK_JOINS(false, 2, 2, 2, Hook.JOINS),
        TWO_CALLBACKS_OF_TWO_OF_THREE_ROUTERS_HOOK_CLOSES(false, 3, 2, 2, Hook.CLOSES);

        final boolean mainExits;
        final int routers;
        final int exitingThreads;
        final int exitingRouters;
        final Hook hook;
        // The callbacks exit once the hook has begun to wait for their router.
        final boolean whileHookWaits;

        Shape(boolean mainExits, int routers, int exitingThreads, int exitingRouters, Hook hook) {
            this(mainExits, routers, exitingThreads, exitingRouters, hook, false);
        }

        Shape(boolean mainExits, int routers, int exitingThreads, int exitingRouters, Hook hook,
                boolean whileHookWaits) {
            this.mainExits = mainExits;
            this.routers = routers;
            this.exitingThreads = exitingThreads;
            this.exitingRouters = exitingRouters;
            this.hook = hook;
            this.whileHookWaits = whileHookWaits;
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

    @ParameterizedTest(name = "{0}")
    @EnumSource(Shape.class)
    void theJvmEndsSoonAfterCallbacksExitBehindAnotherExit(Shape shape) throws Exception {
        ChildExits.endSoonAfterTheExit(ChildJvm.command(ExitsAtOnce.class, shape.name()), RUNS != null ? RUNS : 2,
                CAP_MILLIS, ChildExits.CRASHES);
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
