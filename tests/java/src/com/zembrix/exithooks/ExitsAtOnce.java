package com.zembrix.exithooks;

import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ThreadLocalRandom;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * A program whose routers' receivers call {@code System.exit} on one or two threads at once, in the
 * way its argument names ({@link ExitHookTest.Shape}): first of all, once the main thread's exit
 * has begun, or once a hook has begun to wait for their routers; with a shutdown hook of its own
 * that stops, closes or joins a closing of routers, or without. Run as a child JVM; whoever exits prints "exiting" right before it calls
 * {@code System.exit}.
 */
public final class ExitsAtOnce {
    private ExitsAtOnce() {
    }

    public static void main(String[] args) throws Exception {
        ExitHookTest.Shape shape = ExitHookTest.Shape.valueOf(args[0]);
        OrvantaRouter[] routers = new OrvantaRouter[shape.routers];
        CountDownLatch captured = new CountDownLatch(8 * shape.routers);
        // Opened when the callbacks are to exit: by the main thread's exit or the hook's beginning,
        // or at once.
        CountDownLatch go = new CountDownLatch(shape.mainExits ? 1 : 0);
        CountDownLatch hookBegins = shape.whileHookWaits ? go : new CountDownLatch(1);
        // Holds the exiting callbacks until each has its thread, so that they exit together (and
        // the main thread's exit, which would stop the runs before each had one).
        CountDownLatch together = new CountDownLatch(shape.exitingThreads);
        for (int index = 0; index < routers.length; index++) {
            OrvantaRouter router = new OrvantaRouter();
            router.initSettings(Blank.SETTINGS);
            router.setInput(new Blank.Fetching());
            // Of the exiting threads, those of this router: the k-th goes to router k % exitingRouters.
            int exiting = 0;
            for (int thread = 0; thread < shape.exitingThreads; thread++) {
                exiting += thread % shape.exitingRouters == index ? 1 : 0;
            }
            router.addResultReceiver(receiver(captured, go, together, exiting, shape.whileHookWaits));
            routers[index] = router;
        }
        if (shape.hook != ExitHookTest.Hook.NONE) {
            Runtime.getRuntime().addShutdownHook(new Thread(() -> {
                hookBegins.countDown();
                hook(shape.hook, routers);
            }));
        }
        for (OrvantaRouter router : routers) {
            router.startCapturing(Blank.TEMPLATE);
        }
        captured.await();
        if (shape.mainExits) {
            // Every exiting callback has its thread before the exit stops the runs.
            together.await();
            System.out.println("exiting");
            System.out.flush();
            if (!shape.whileHookWaits) {
                go.countDown();
            }
            System.exit(0);
        }
        Thread.sleep(60_000);
    }

    // Closes each result; the first `exiting` of its threads that are not exiting yet call
    // System.exit together with those of the other routers, once `go` opens.
    private static CapturedResultReceiver receiver(CountDownLatch captured, CountDownLatch go,
            CountDownLatch together, int exiting, boolean whileHookWaits) {
        AtomicInteger tickets = new AtomicInteger();
        return new CapturedResultReceiver() {
            @Override
            public void onCapturedResultReceived(CapturedResult result) {
                result.close();
                captured.countDown();
                if (captured.getCount() > 0 || tickets.getAndIncrement() >= exiting) {
                    return;
                }
                try {
                    together.countDown();
                    together.await();
                    if (go.getCount() > 0) {
                        go.await();
                        // Before, while or after the hooks stop and close; with `whileHookWaits`,
                        // once the hook waits.
                        Thread.sleep(whileHookWaits ? 100 : ThreadLocalRandom.current().nextInt(30));
                    }
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
                System.out.println("exiting");
                System.out.flush();
                System.exit(0);
            }
        };
    }

    private static void hook(ExitHookTest.Hook hook, OrvantaRouter[] routers) {
        switch (hook) {
            case STOPS:
                for (OrvantaRouter router : routers) {
                    router.stopCapturing();
                }
                break;
            case CLOSES:
                for (OrvantaRouter router : routers) {
                    router.close();
                }
                break;
            case JOINS:
                // A thread of the hook's own closes them; the hook waits for it.
                Thread closing = new Thread(() -> {
                    for (OrvantaRouter router : routers) {
                        router.close();
                    }
                });
                closing.start();
                try {
                    closing.join();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
                break;
            default:
                break;
        }
    }
}
