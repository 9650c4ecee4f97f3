package com.zembrix.bench;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import java.util.concurrent.atomic.AtomicLong;

/**
 * Callback dispatch: what a result delivered to a Java receiver from the stand-in's worker threads
 * costs over the same capture delivered to a native receiver that does nothing, against a floor of
 * native threads that attach, call a Java method with a small new object and detach; at 1 and 8
 * threads, in the same run. Figures are per result, over every thread (throughput).
 */
public final class CallbackBench {
    /** The floor's small object. */
    static final class Small {
        final long value;

        Small(long value) {
            this.value = value;
        }
    }

    /** The floor's Java side. */
    static final class Target {
        final AtomicLong sum = new AtomicLong();

        void onSmall(Small small) {
            sum.addAndGet(small.value);
        }
    }

    /** Counts and closes what it receives, as a receiver that reads the results would. */
    static final class CountingReceiver extends CapturedResultReceiver {
        final AtomicLong received = new AtomicLong();

        @Override
        public void onCapturedResultReceived(CapturedResult result) {
            result.close();
            received.incrementAndGet();
        }
    }

    private CallbackBench() {
    }

    public static void main(String[] args) throws Exception {
        NativeLibrary.load();
        System.load(System.getProperty("zembrix.bench.floors.library"));
        for (int threads : new int[] {1, 8}) {
            measure(threads);
        }
    }

    // The bridge's figure is the difference of two captures of the same images: to a Java receiver
    // and to a native one.
    private static void measure(int threads) throws Exception {
        try (OrvantaRouter router = new OrvantaRouter(); CountingReceiver receiver = new CountingReceiver()) {
            router.initSettings("{\"Templates\":[{\"Name\":\"Bench\",\"MaxParallelTasks\":" + threads + "}]}");
            long address = Floors.routerOf(router);
            long adapter = makeBlankAdapter();
            long noop = makeNoopReceiver();
            setInput(address, adapter);
            Target target = new Target();
            double[] figures = Harness.compare(n -> {
                router.addResultReceiver(receiver);
                refill(adapter, n);
                router.startCapturing("Bench", true);
                router.removeResultReceiver(receiver);
                return receiver.received.get();
            }, n -> {
                addReceiver(address, noop);
                refill(adapter, n);
                router.startCapturing("Bench", true);
                removeReceiver(address, noop);
                return n;
            }, n -> floor(threads, n, target));
            setInput(address, 0);
            double dispatch = figures[0] - figures[1];
            double ratio = dispatch / figures[2];
            Harness.row("callback dispatch, " + threads + (threads == 1 ? " thread" : " threads")
                    + " (Java receiver over native one)", Harness.duration(dispatch),
                    "attach, call with a small object, detach, " + Harness.duration(figures[2]), ratio, "≤ 1.2",
                    ratio <= 1.2);
        }
    }

    static native long makeBlankAdapter();

    static native void refill(long adapter, int count);

    static native void setInput(long router, long adapter);

    static native long makeNoopReceiver();

    static native void addReceiver(long router, long receiver);

    static native void removeReceiver(long router, long receiver);

    static native long floor(int threads, int count, Object target);
}
