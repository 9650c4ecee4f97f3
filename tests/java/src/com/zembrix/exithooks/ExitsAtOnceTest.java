package com.zembrix.exithooks;

import com.zembrix.test.ChildExits;
import com.zembrix.test.ChildJvm;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;

/**
 * Child JVMs in which callbacks on one or two threads of one or two routers call
 * {@code System.exit}, which the JVM blocks for good on all but the first exiting thread: first of
 * all, or once the main thread's exit has begun, with a shutdown hook of the program's own that
 * stops, closes or joins a closing of one to three routers, or with none. Each ends cleanly: an exit
 * while a hook waits within the exit's bound of five seconds, and callbacks that exit together
 * within about a second.
 */
class ExitsAtOnceTest {
    enum Hook { NONE, STOPS, CLOSES, JOINS }

    // Before, a hook that stopped or closed a router whose callback exited after the main thread
    // never ended, and the exit waited the whole bound for the router of every exiting callback but
    // the first.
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
        TWO_CALLBACKS_OF_ONE_ROUTER(false, 1, 2, 1, Hook.NONE),
        TWO_CALLBACKS_OF_TWO_ROUTERS(false, 2, 2, 2, Hook.NONE),
        TWO_CALLBACKS_OF_TWO_ROUTERS_HOOK_STOPS(false, 2, 2, 2, Hook.STOPS),
        TWO_CALLBACKS_OF_TWO_ROUTERS_HOOK_CLOSES(false, 2, 2, 2, Hook.CLOSES),
        TWO_CALLBACKS_OF_TWO_ROUTERS_HOOK_JOINS(false, 2, 2, 2, Hook.JOINS),
        TWO_CALLBACKS_OF_TWO_OF_THREE_ROUTERS_HOOK_CLOSES(false, 3, 2, 2, Hook.CLOSES),
        ONE_CALLBACK_HOOK_CLOSES_THREE_ROUTERS(false, 3, 1, 1, Hook.CLOSES);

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

    // Far above what an exit takes, far below the exit's bound: what waits for an exiting callback
    // no longer waits for it once the JVM blocks it.
    static final long CAP_MILLIS = 2_500;

    // Runs of each child, unless `zembrix.test.exitTimingRuns` says otherwise.
    static final Integer RUNS = Integer.getInteger("zembrix.test.exitTimingRuns");

    @ParameterizedTest(name = "{0}")
    @EnumSource(Shape.class)
    void theJvmEndsSoonAfterTheExit(Shape shape) throws Exception {
        ChildExits.endSoonAfterTheExit(ChildJvm.command(ExitsAtOnce.class, shape.name()), RUNS != null ? RUNS : 2,
                CAP_MILLIS, ChildExits.CRASHES);
    }
}
