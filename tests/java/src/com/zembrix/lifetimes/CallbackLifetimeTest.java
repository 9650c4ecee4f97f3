package com.zembrix.lifetimes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;

import com.zembrix.core.IntermediateResultExtraInfo;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.core.basic_structures.ImageSourceErrorListener;
import com.zembrix.core.basic_structures.OriginalImageResultItem;
import com.zembrix.core.intermediate_results.GrayscaleImageUnit;
import com.zembrix.core.intermediate_results.IntermediateResultUnitType;
import com.zembrix.core.intermediate_results.ObservationParameters;
import com.zembrix.lifetimes.Sources.Alive;
import com.zembrix.pul.CaptureStateListener;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultFilter;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.ImageSourceStateListener;
import com.zembrix.pul.IntermediateResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.Waits;
import com.zembrix.utility.DirectoryFetcher;
import com.zembrix.utility.ProactiveImageSourceAdapter;
import java.lang.ref.WeakReference;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.stream.Stream;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * One table of "a callback does X to Y": every kind of callback closes, stops, removes, replaces or
 * drops itself, its router or its adapter, round after round, under a watchdog that fails a hang.
 * Nothing may crash or hang, what a callback drops stays reachable while the router can still call
 * it, and once everything is closed or dropped nothing of it stays alive.
 */
class CallbackLifetimeTest {
    static final int ROUNDS = Integer.getInteger("zembrix.test.lifetimeRounds", 4);
    static final int IMAGES = 24;

    enum Source { RECEIVER, FILTER, INTERMEDIATE, CAPTURE_STATE, SOURCE_STATE, FETCH_IMAGE, ERROR_LISTENER }

    enum Target { SELF, ROUTER, ADAPTER }

    enum Act { CLOSE, STOP_WAITING, STOP, REMOVE, SET_INPUT, DROP }

    static boolean applies(Source source, Target target, Act act) {
        boolean proactive = source == Source.FETCH_IMAGE || source == Source.ERROR_LISTENER;
        boolean listener = source == Source.CAPTURE_STATE || source == Source.SOURCE_STATE
                || source == Source.ERROR_LISTENER;
        switch (target) {
            case SELF:
                // The object of fetchImage is its adapter.
                return source != Source.FETCH_IMAGE
                        && (act == Act.REMOVE || act == Act.DROP || (act == Act.CLOSE && !listener));
            case ROUTER:
                return act == Act.CLOSE || act == Act.STOP_WAITING || act == Act.STOP || act == Act.DROP;
            default:
                return act == Act.CLOSE || act == Act.REMOVE || act == Act.SET_INPUT || act == Act.DROP
                        || (act == Act.STOP_WAITING && proactive);
        }
    }

    static Stream<Arguments> table() {
        List<Arguments> cases = new ArrayList<>();
        for (Source source : Source.values()) {
            for (Target target : Target.values()) {
                for (Act act : Act.values()) {
                    if (applies(source, target, act)) {
                        cases.add(Arguments.of(source, target, act));
                    }
                }
            }
        }
        return cases.stream();
    }

    @ParameterizedTest(name = "{0} does {2} to {1}")
    @MethodSource("table")
    void aCallbackMayDoItToWhatItReaches(Source source, Target target, Act act, @TempDir Path directory)
            throws Exception {
        Path unreadable = source == Source.ERROR_LISTENER ? Sources.unreadableFiles(directory, IMAGES) : null;
        Alive before = Alive.before();
        for (int round = 0; round < ROUNDS; round++) {
            Round each = new Round(source, target, act, unreadable, round);
            int number = round;
            assertTimeoutPreemptively(Sources.WATCHDOG, each::run, () -> "hung in round " + number);
            Waits.collectUntil(each::droppedCollected);
            assertEquals(true, each.droppedCollected(), "what the callback dropped is collected at last");
        }
        assertEquals(before, Alive.settle(before));
    }

    /** One router capturing from one source, whose first callback of the kind acts. */
    static final class Round {
        final Source source;
        final Target target;
        final Act act;
        final Path unreadable;
        final int number;
        final AtomicBoolean fired = new AtomicBoolean();
        final CountDownLatch acted = new CountDownLatch(1);
        final List<WeakReference<Object>> droppedRefs = new ArrayList<>();
        volatile Throwable failure;
        volatile Thread starting;

        volatile OrvantaRouter router;
        volatile ImageSourceAdapter adapter;
        volatile Object self;
        volatile ImageSourceAdapter spare;

        Round(Source source, Target target, Act act, Path unreadable, int number) {
            this.source = source;
            this.target = target;
            this.act = act;
            this.unreadable = unreadable;
            this.number = number;
        }

        void run() throws Throwable {
            router = new OrvantaRouter();
            router.initSettings(Sources.SETTINGS);
            adapter = makeAdapter();
            self = makeSelf();
            router.setInput(adapter);
            starting = Thread.currentThread();
            OrvantaRouter started = router;
            started.startCapturing(Sources.TEMPLATE);
            started = null;
            starting = null;
            acted.await();
            if (failure != null) {
                throw failure;
            }
            finish();
        }

        // Closes what the callback left open; what it dropped is left to the garbage collector.
        void finish() throws Exception {
            OrvantaRouter keptRouter = router;
            if (keptRouter != null && adapter != null) {
                keptRouter.close();
            }
            for (Object each : new Object[] {adapter, self, spare}) {
                if (each instanceof AutoCloseable) {
                    ((AutoCloseable) each).close();
                }
            }
            if (keptRouter != null) {
                keptRouter.close();
            }
            router = null;
            adapter = null;
            self = null;
            spare = null;
        }

        boolean droppedCollected() {
            return droppedRefs.stream().allMatch(ref -> ref.get() == null);
        }

        ImageSourceAdapter makeAdapter() {
            switch (source) {
                case FETCH_IMAGE:
                    return new Sources.Fetching() {
                        @Override
                        protected com.zembrix.core.basic_structures.ImageData fetchImage() {
                            fire();
                            return super.fetchImage();
                        }
                    };
                case ERROR_LISTENER:
                    DirectoryFetcher fetcher = new DirectoryFetcher();
                    fetcher.setDirectory(unreadable.toString());
                    return fetcher;
                default:
                    return new Sources.Finite(IMAGES);
            }
        }

        Object makeSelf() {
            switch (source) {
                case RECEIVER:
                    CapturedResultReceiver receiver = new CapturedResultReceiver() {
                        @Override
                        public void onCapturedResultReceived(CapturedResult result) {
                            result.close();
                            fire();
                        }
                    };
                    router.addResultReceiver(receiver);
                    return receiver;
                case FILTER:
                    CapturedResultFilter filter = new CapturedResultFilter() {
                        @Override
                        public void onOriginalImageResultReceived(OriginalImageResultItem result) {
                            fire();
                        }
                    };
                    router.addResultFilter(filter);
                    return filter;
                case INTERMEDIATE:
                    IntermediateResultReceiver intermediate = new IntermediateResultReceiver() {
                        @Override
                        public void onGrayscaleImageUnitReceived(GrayscaleImageUnit unit,
                                IntermediateResultExtraInfo info) {
                            unit.close();
                            fire();
                        }
                    };
                    ObservationParameters parameters = intermediate.getObservationParameters();
                    parameters.setObservedResultUnitTypes(IntermediateResultUnitType.IRUT_GRAYSCALE_IMAGE);
                    parameters.addObservedTask("task-" + Sources.TEMPLATE);
                    router.getIntermediateResultManager().addResultReceiver(intermediate);
                    return intermediate;
                case CAPTURE_STATE:
                    CaptureStateListener capture = state -> {
                        // Even rounds act on the start, inside startCapturing; odd ones on the
                        // stop that the router's last thread reports.
                        if ((number % 2 == 0) == (Thread.currentThread() == starting)) {
                            fire();
                        }
                    };
                    router.addCaptureStateListener(capture);
                    return capture;
                case SOURCE_STATE:
                    ImageSourceStateListener sourceState = state -> fire();
                    router.addImageSourceStateListener(sourceState);
                    return sourceState;
                case ERROR_LISTENER:
                    ImageSourceErrorListener errors = (code, message) -> fire();
                    adapter.setErrorListener(errors);
                    return errors;
                default:
                    return null;
            }
        }

        void fire() {
            if (!fired.compareAndSet(false, true)) {
                return;
            }
            try {
                act();
            } catch (Throwable e) {
                failure = e;
            } finally {
                acted.countDown();
            }
        }

        void act() throws Exception {
            if (act == Act.DROP) {
                drop();
                return;
            }
            OrvantaRouter keptRouter = router;
            Object object = target == Target.ROUTER ? keptRouter : target == Target.ADAPTER ? adapter : self;
            switch (act) {
                case CLOSE:
                    ((AutoCloseable) object).close();
                    break;
                case STOP_WAITING:
                    if (target == Target.ROUTER) {
                        keptRouter.stopCapturing();
                    } else {
                        ((ProactiveImageSourceAdapter) adapter).stopFetching();
                    }
                    break;
                case STOP:
                    keptRouter.stopCapturing(false, false);
                    break;
                case REMOVE:
                    if (target == Target.ADAPTER) {
                        keptRouter.setInput(null);
                    } else {
                        removeSelf(keptRouter);
                    }
                    break;
                default:
                    spare = new Sources.Finite(1);
                    keptRouter.setInput(spare);
                    break;
            }
        }

        void removeSelf(OrvantaRouter keptRouter) {
            switch (source) {
                case RECEIVER:
                    keptRouter.removeResultReceiver((CapturedResultReceiver) self);
                    break;
                case FILTER:
                    keptRouter.removeResultFilter((CapturedResultFilter) self);
                    break;
                case INTERMEDIATE:
                    keptRouter.getIntermediateResultManager().removeResultReceiver((IntermediateResultReceiver) self);
                    break;
                case CAPTURE_STATE:
                    keptRouter.removeCaptureStateListener((CaptureStateListener) self);
                    break;
                case SOURCE_STATE:
                    keptRouter.removeImageSourceStateListener((ImageSourceStateListener) self);
                    break;
                default:
                    adapter.setErrorListener((code, message) -> { });
                    break;
            }
        }

        // The test lets go of the object and collects garbage at once: while the router can still
        // call it (or, for the router, while its threads run), it must stay reachable.
        void drop() {
            WeakReference<Object> ref = new WeakReference<>(take());
            droppedRefs.add(ref);
            System.gc();
            // The stop that the router's last thread reports ends what the router keeps reachable.
            boolean ending = source == Source.CAPTURE_STATE && Thread.currentThread() != starting;
            if (ref.get() == null && !ending) {
                throw new AssertionError(target + " collected while the router could still call it");
            }
        }

        Object take() {
            Object object;
            if (target == Target.ROUTER) {
                object = router;
                router = null;
            } else if (target == Target.ADAPTER) {
                object = adapter;
                adapter = null;
            } else {
                object = self;
                self = null;
            }
            return object;
        }
    }
}
