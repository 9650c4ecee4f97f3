package com.zembrix.lifetimes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.core.basic_structures.ImageSourceErrorListener;
import com.zembrix.pul.CaptureState;
import com.zembrix.pul.CaptureStateListener;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.ImageSourceStateListener;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.Waits;
import com.zembrix.utility.DirectoryFetcher;
import java.lang.reflect.Field;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * Registrations, removals and replacements racing on eight threads, some of them the router's own
 * callbacks: what the Java side keeps and what the SDK holds stay the same, nothing that the SDK
 * holds is freed, and no mix of threads deadlocks (a watchdog fails a hang).
 */
class RegistrationRaceTest {
    static final int THREADS = 8;
    static final int ROUNDS = 40;
    static final int CSS_STARTED = CaptureState.CSS_STARTED;

    /** Runs `body` on eight threads at once, `ROUNDS` times each, and rethrows what one threw. */
    interface Body {
        void run(int thread, int round) throws Exception;
    }

    static void onEightThreads(Body body) throws Exception {
        CyclicBarrier start = new CyclicBarrier(THREADS);
        List<Throwable> failures = new ArrayList<>();
        List<Thread> threads = new ArrayList<>();
        for (int index = 0; index < THREADS; index++) {
            int thread = index;
            threads.add(new Thread(() -> {
                try {
                    for (int round = 0; round < ROUNDS; round++) {
                        start.await();
                        body.run(thread, round);
                    }
                } catch (Throwable e) {
                    synchronized (failures) {
                        failures.add(e);
                    }
                    start.reset();
                }
            }));
        }
        threads.forEach(Thread::start);
        for (Thread thread : threads) {
            thread.join();
        }
        if (!failures.isEmpty()) {
            throw new AssertionError(failures.get(0));
        }
    }

    static Object field(Object object, Class<?> owner, String name) throws ReflectiveOperationException {
        if (owner == OrvantaRouter.class) {
            // The router keeps what is registered, and the operations on it, in an object of their own.
            Field registrations = owner.getDeclaredField("registrations");
            registrations.setAccessible(true);
            object = registrations.get(object);
            owner = object.getClass();
        }
        Field field = owner.getDeclaredField(name);
        field.setAccessible(true);
        return field.get(object);
    }

    /** Counts the start of capturing it is told of. */
    static final class Starts implements CaptureStateListener, ImageSourceStateListener {
        final AtomicInteger started = new AtomicInteger();

        @Override
        public void onCaptureStateChanged(int state) {
            if (state == CSS_STARTED) {
                started.incrementAndGet();
            }
        }

        @Override
        public void onImageSourceStateReceived(int state) {
        }
    }

    @Test
    void oneListenerAddedAndRemovedFromEightThreadsIsRegisteredOnceOrNotAtAll() throws Exception {
        Sources.leavesNothingAlive(() -> {
            try (OrvantaRouter router = new OrvantaRouter(); Sources.Fetching adapter = new Sources.Fetching()) {
                router.initSettings(Sources.SETTINGS);
                router.setInput(adapter);
                router.startCapturing(Sources.TEMPLATE);
                Starts listener = new Starts();
                onEightThreads((thread, round) -> {
                    if ((thread + round) % 3 == 0) {
                        router.removeCaptureStateListener(listener);
                        router.removeImageSourceStateListener(listener);
                    } else {
                        router.addCaptureStateListener(listener);
                        router.addImageSourceStateListener(listener);
                    }
                });
                router.addCaptureStateListener(listener);
                router.stopCapturing(false, true);
                Map<?, ?> kept = (Map<?, ?>) field(router, OrvantaRouter.class, "captureListeners");
                assertEquals(1, kept.size());
                listener.started.set(0);
                router.startCapturing(Sources.TEMPLATE);
                assertEquals(1, listener.started.get(), "the router tells the listener once");
                router.removeCaptureStateListener(listener);
                router.stopCapturing(false, true);
                listener.started.set(0);
                router.startCapturing(Sources.TEMPLATE);
                assertEquals(0, listener.started.get(), "removed, the listener is told nothing");
            }
        });
    }

    @Test
    void errorListenersSetFromEightThreadsLeaveTheLastOneSetReportedTo(@TempDir Path directory) throws Exception {
        Path unreadable = Sources.unreadableFiles(directory, 64);
        Sources.leavesNothingAlive(() -> {
            Map<ImageSourceErrorListener, AtomicInteger> told = new ConcurrentHashMap<>();
            try (DirectoryFetcher fetcher = new DirectoryFetcher()) {
                fetcher.setDirectory(unreadable.toString());
                fetcher.startFetching();
                onEightThreads((thread, round) -> {
                    AtomicInteger count = new AtomicInteger();
                    ImageSourceErrorListener listener = (code, message) -> count.incrementAndGet();
                    told.put(listener, count);
                    fetcher.setErrorListener(listener);
                });
                fetcher.stopFetching();
                told.values().forEach(count -> count.set(0));
                Object wrapper = field(fetcher, ImageSourceAdapter.class, "errorListenerWrapper");
                Object current = field(wrapper, com.zembrix.core.basic_structures.ListenerWrapper.class, "listener");
                fetcher.setDirectory(unreadable.toString());
                fetcher.startFetching();
                Waits.eventually(() -> told.get(current).get() > 0);
                fetcher.stopFetching();
                told.forEach((listener, count) -> {
                    if (listener != current) {
                        assertEquals(0, count.get(), "only the listener the Java side keeps is told");
                    }
                });
            }
        });
    }

    @Test
    void inputsSetFromEightThreadsThenClosedLeaveTheRouterAndItsJavaSideAgreeing() throws Exception {
        Sources.leavesNothingAlive(() -> {
            try (OrvantaRouter router = new OrvantaRouter()) {
                router.initSettings(Sources.SETTINGS);
                List<Sources.Finite> adapters = new ArrayList<>();
                adapters.add(new Sources.Finite(1_000_000));
                router.setInput(adapters.get(0));
                router.startCapturing(Sources.TEMPLATE);
                onEightThreads((thread, round) -> {
                    Sources.Finite adapter = new Sources.Finite(1_000_000);
                    synchronized (adapters) {
                        adapters.add(adapter);
                    }
                    router.setInput(adapter);
                    if (round % 2 == 1) {
                        adapter.close();
                    }
                });
                // What the SDK reads as its input is the adapter the Java side keeps.
                Object kept = field(router, OrvantaRouter.class, "input");
                ImageSourceAdapter input = router.getInput();
                assertSame(kept, input);
                if (input != null) {
                    input.close();
                }
                assertEquals(null, router.getInput());
                assertEquals(null, field(router, OrvantaRouter.class, "input"));
                adapters.forEach(Sources.Finite::close);
            }
        });
    }

    @Test
    void callbacksRegisteringWhileOtherThreadsRemoveNeverDeadlock() throws Exception {
        Sources.leavesNothingAlive(() -> {
            try (OrvantaRouter router = new OrvantaRouter(); Sources.Fetching adapter = new Sources.Fetching()) {
                router.initSettings(Sources.SETTINGS);
                AtomicInteger delivered = new AtomicInteger();
                CapturedResultReceiver other = new CapturedResultReceiver() {
                    @Override
                    public void onCapturedResultReceived(CapturedResult result) {
                        result.close();
                        delivered.incrementAndGet();
                    }
                };
                AtomicBoolean adding = new AtomicBoolean();
                CapturedResultReceiver busy = new CapturedResultReceiver() {
                    @Override
                    public void onCapturedResultReceived(CapturedResult result) {
                        result.close();
                        // The router's own threads register and take away what other threads
                        // take away and register, waiting for these very callbacks.
                        if (adding.getAndSet(!adding.get())) {
                            router.addResultReceiver(other);
                            router.addImageSourceStateListener(state -> { });
                        } else {
                            router.removeResultReceiver(other);
                            router.removeResultReceiver(this);
                            router.addResultReceiver(this);
                        }
                    }
                };
                router.addResultReceiver(busy);
                router.setInput(adapter);
                router.startCapturing(Sources.TEMPLATE);
                onEightThreads((thread, round) -> {
                    if (thread % 2 == 0) {
                        router.removeResultReceiver(other);
                        router.removeResultReceiver(busy);
                        router.addResultReceiver(busy);
                    } else {
                        router.addResultReceiver(other);
                        router.setInput(adapter);
                    }
                });
                router.stopCapturing(false, true);
                // Registered or not, the Java side and the router agree.
                router.removeResultReceiver(busy);
                List<?> kept = (List<?>) field(router, OrvantaRouter.class, "receivers");
                boolean registered = kept.contains(other);
                delivered.set(0);
                router.startCapturing(Sources.TEMPLATE);
                Waits.eventually(() -> !registered || delivered.get() > 0);
                router.stopCapturing(false, true);
                assertTrue(registered == delivered.get() > 0, "registered " + registered);
                busy.close();
                other.close();
            }
        });
    }

    @Test
    void registrationsOutsideCallbacksWaitForARemovalThatWaitsForACallback() throws Exception {
        Sources.leavesNothingAlive(() -> {
            try (OrvantaRouter router = new OrvantaRouter(); Sources.Fetching adapter = new Sources.Fetching()) {
                router.initSettings(Sources.SETTINGS);
                CountDownLatch entered = new CountDownLatch(1);
                CountDownLatch resume = new CountDownLatch(1);
                CapturedResultReceiver stuck = new CapturedResultReceiver() {
                    @Override
                    public void onCapturedResultReceived(CapturedResult result) {
                        result.close();
                        entered.countDown();
                        try {
                            resume.await();
                        } catch (InterruptedException e) {
                            Thread.currentThread().interrupt();
                        }
                    }
                };
                CapturedResultReceiver other = new CapturedResultReceiver() { };
                CapturedResultReceiver closed = new CapturedResultReceiver() { };
                closed.close();
                router.addResultReceiver(stuck);
                router.addResultReceiver(other);
                router.setInput(adapter);
                router.startCapturing(Sources.TEMPLATE);
                entered.await();
                // This removal waits inside the SDK for the callbacks held above.
                Thread remover = new Thread(() -> router.removeResultReceiver(stuck));
                remover.start();
                Object registrar = field(router, OrvantaRouter.class, "registrar");
                Waits.eventually(() -> {
                    try {
                        return (Boolean) field(registrar, registrar.getClass(), "runnerWaits");
                    } catch (ReflectiveOperationException e) {
                        throw new IllegalStateException(e);
                    }
                });
                AtomicReference<RuntimeException> refused = new AtomicReference<>();
                AtomicReference<Boolean> keptOnReturn = new AtomicReference<>();
                Thread outsider = new Thread(() -> {
                    try {
                        router.addResultReceiver(closed);
                    } catch (NullPointerException e) {
                        refused.set(e);
                    }
                    router.removeResultReceiver(other);
                    try {
                        keptOnReturn.set(((List<?>) field(router, OrvantaRouter.class, "receivers")).contains(other));
                    } catch (ReflectiveOperationException e) {
                        throw new IllegalStateException(e);
                    }
                });
                outsider.start();
                // Its registration waits queued behind the removal, which left the queue as it began.
                Waits.eventually(() -> {
                    try {
                        synchronized (registrar) {
                            return !((ArrayDeque<?>) field(registrar, registrar.getClass(), "queue")).isEmpty();
                        }
                    } catch (ReflectiveOperationException e) {
                        throw new IllegalStateException(e);
                    }
                });
                resume.countDown();
                remover.join();
                outsider.join();
                router.stopCapturing(false, true);
                // A thread outside every callback gets what it asked for done, or its failure.
                assertNotNull(refused.get(), "adding a closed receiver raises");
                assertFalse(keptOnReturn.get(), "removed once the removal returned");
                stuck.close();
                other.close();
            }
        });
    }
}
