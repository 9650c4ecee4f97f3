package com.zembrix.lifetimes;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.CapturedResultItemType;
import com.zembrix.core.basic_structures.Contour;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.core.basic_structures.LineSegment;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.OriginalImageResultItem;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.basic_structures.Vector4;
import com.zembrix.core.intermediate_results.ContoursUnit;
import com.zembrix.core.intermediate_results.HandedUnits;
import com.zembrix.core.intermediate_results.IntermediateResultUnit;
import com.zembrix.core.intermediate_results.IntermediateResultUnitType;
import com.zembrix.core.intermediate_results.LineSegmentsUnit;
import com.zembrix.core.intermediate_results.PredetectedRegionElement;
import com.zembrix.core.intermediate_results.PredetectedRegionsUnit;
import com.zembrix.core.intermediate_results.RegionObjectElement;
import com.zembrix.core.intermediate_results.ShortLinesUnit;
import com.zembrix.kex.BarcodeFormat;
import com.zembrix.kex.BarcodeResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.kex.intermediate_results.DecodedBarcodeElement;
import com.zembrix.kex.intermediate_results.DecodedBarcodesUnit;
import com.zembrix.kex.intermediate_results.LocalizedBarcodeElement;
import com.zembrix.kex.intermediate_results.LocalizedBarcodesUnit;
import com.zembrix.lifetimes.Sources.Alive;
import com.zembrix.pul.CaptureState;
import com.zembrix.pul.CaptureStateListener;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.IntermediateResultManager;
import com.zembrix.pul.IntermediateResultReceiver;
import com.zembrix.pul.OrvantaException;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.BarcodeUnitControl;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Shapes;
import com.zembrix.test.UnitControl;
import com.zembrix.test.Waits;
import java.lang.reflect.Constructor;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.BiConsumer;
import java.util.function.BooleanSupplier;
import java.util.function.Consumer;
import java.util.function.LongSupplier;
import java.util.function.LongUnaryOperator;
import java.util.function.ObjIntConsumer;
import java.util.function.ToLongFunction;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;

/**
 * One table of races between what a callback does and what another thread does at the same time,
 * each row run for its rounds under the watchdog: nothing may crash or hang, no object is called
 * once its removal returned, what is given back inside callbacks is freed while capturing goes on,
 * and once everything is closed nothing of it stays alive. {@code zembrix.test.raceRounds} runs
 * every row for that many rounds instead, and {@code zembrix.test.raceSeconds} starts no round
 * after that many seconds of a row.
 */
class CallbackRaceTest {
    static final Integer ROUNDS = Integer.getInteger("zembrix.test.raceRounds");
    static final Integer SECONDS = Integer.getInteger("zembrix.test.raceSeconds");
    /**
     * How many receivers or adapters may be left alive, while capturing goes on, once the bridge's
     * reaper has caught up with the rows whose callbacks replace thousands of them.
     */
    static final long SETTLED = 8;

    enum Race {
        /** A receiver stops the slow proactive adapter it captures from; another thread closes it. */
        STOP_SLOW_ADAPTER_WHILE_THE_RECEIVER_IS_CLOSED(20, round -> closedWhileActing(false)),
        /** The same, with the adapter closed instead of stopped. */
        CLOSE_SLOW_ADAPTER_WHILE_THE_RECEIVER_IS_CLOSED(20, round -> closedWhileActing(true)),
        /** Each of two routers' receivers removes the other's, both busy. */
        REMOVE_A_BUSY_RECEIVER_OF_ANOTHER_ROUTER(20, round -> removeEachOther()),
        /** One thread reads the input while another replaces it and closes the one it replaced. */
        GET_INPUT_WHILE_IT_IS_REPLACED_AND_CLOSED(4, round -> getInputWhileReplaced()),
        /** One thread reads a result's item while another removes it and closes its own. */
        GET_ITEM_WHILE_IT_IS_REMOVED_AND_CLOSED(1, round -> getItemWhileRemoved()),
        /** The same with a decoded-barcodes result, whose items come from the control library. */
        GET_BARCODE_WHILE_IT_IS_REMOVED_AND_CLOSED(1, round -> getBarcodeWhileRemoved()),
        /** One thread reads the elements of each element unit while another removes, sets and replaces them. */
        GET_ELEMENTS_WHILE_THEY_ARE_REMOVED(1, round -> {
            for (Listing<?, ?> listing : Listing.ELEMENTS) {
                readWhileEdited(listing);
            }
        }),
        /** The same with the segments of the two line units. */
        GET_LINES_WHILE_THEY_ARE_REMOVED(1, round -> {
            for (Listing<?, ?> listing : Listing.LINES) {
                readWhileEdited(listing);
            }
        }),
        /** One thread reads a contours unit's contours while another sets new ones and replaces them. */
        GET_CONTOURS_WHILE_THEY_ARE_REPLACED(1, round -> getContoursWhileReplaced()),
        /** Threads copy the original images that the captures keep replacing. */
        ORIGINAL_IMAGES_WHILE_CAPTURING(1, round -> originalImagesWhileCapturing()),
        /** Each of two routers' receivers stops and starts the other router. */
        RESTART_ONE_ANOTHER_FROM_CALLBACKS(6, round -> restartOneAnother()),
        /** Each of two proactive adapters' fetchImage stops and starts the other adapter. */
        RESTART_ONE_ANOTHER_FROM_FETCH_IMAGE(6, round -> restartAdaptersOneAnother()),
        /** A waiting stop on one thread, a start of the same router on another. */
        STOP_RACING_START(40, round -> stopRacingStart()),
        /** A long capture whose receiver closes itself and registers a fresh one at each result. */
        RECEIVER_REPLACES_ITSELF(1, round -> receiverReplacesItself()),
        /** A long capture whose receiver replaces the input and closes the one it replaced. */
        CALLBACK_REPLACES_THE_INPUT(1, round -> callbackReplacesInput()),
        /** A thread only pauses and resumes; its state listener swaps the receiver each time. */
        PAUSE_AND_RESUME_WHILE_A_LISTENER_SWAPS_RECEIVERS(1, round -> pauseAndResumeSwapping());

        final int rounds;
        final Body body;

        Race(int rounds, Body body) {
            this.rounds = rounds;
            this.body = body;
        }
    }

    @FunctionalInterface
    interface Body {
        void run(int round) throws Exception;
    }

    // What the control library makes reaches Java through classes that do not load the bridge.
    @BeforeAll
    static void loadBridge() {
        NativeLibrary.load();
    }

    @ParameterizedTest(name = "{0}")
    @EnumSource(Race.class)
    void racesLeaveNothingFreedCalledOrGrowing(Race race) throws Exception {
        int rounds = ROUNDS != null ? ROUNDS : race.rounds;
        long until = SECONDS != null ? System.nanoTime() + TimeUnit.SECONDS.toNanos(SECONDS) : Long.MAX_VALUE;
        Alive before = Alive.before();
        for (int round = 0; round < rounds && System.nanoTime() - until < 0; round++) {
            int number = round;
            assertTimeoutPreemptively(Sources.WATCHDOG, () -> race.body.run(number), () -> "hung in round " + number);
        }
        assertEquals(before, Alive.settle(before));
    }

    // --- a receiver that tells when the router calls it after its removal returned ---

    /** Counts the calls that begin once {@link #removed} is set. */
    static class Watched extends CapturedResultReceiver {
        final AtomicBoolean removed = new AtomicBoolean();
        final AtomicInteger late = new AtomicInteger();

        void enter() {
            if (removed.get()) {
                late.incrementAndGet();
            }
        }

        void firstResult() throws Exception {
        }

        final AtomicBoolean began = new AtomicBoolean();

        @Override
        public void onCapturedResultReceived(CapturedResult result) {
            enter();
            result.close();
            if (began.compareAndSet(false, true)) {
                try {
                    firstResult();
                } catch (Exception e) {
                    throw new IllegalStateException(e);
                }
            }
        }

        @Override
        public void onOriginalImageResultReceived(OriginalImageResultItem item) {
            enter();
            item.close();
        }

        void assertNotCalledLate() {
            assertEquals(0, late.get(), "calls that began after the removal returned");
        }
    }

    /**
     * Closes what it gets and calls none of the defaults, which a receiver that another thread
     * closes while a call into it is under way refuses.
     */
    static class Quiet extends CapturedResultReceiver {
        @Override
        public void onCapturedResultReceived(CapturedResult result) {
            result.close();
        }

        @Override
        public void onOriginalImageResultReceived(OriginalImageResultItem item) {
            item.close();
        }
    }

    /** Fetches slowly, so that stopping it waits for a fetch under way. */
    static final class Slow extends Sources.Fetching {
        @Override
        protected ImageData fetchImage() {
            try {
                Thread.sleep(20);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            return super.fetchImage();
        }
    }

    static OrvantaRouter router() {
        OrvantaRouter router = new OrvantaRouter();
        router.initSettings(Sources.SETTINGS);
        return router;
    }

    // The receiver's first callback stops or closes the slow adapter; meanwhile this thread closes
    // the receiver. Its removal may return while that callback still runs, but not before a call
    // that the router had yet to begin.
    static void closedWhileActing(boolean close) throws Exception {
        Slow adapter = new Slow();
        try (OrvantaRouter router = router()) {
            CountDownLatch entered = new CountDownLatch(1);
            CountDownLatch acted = new CountDownLatch(1);
            Watched receiver = new Watched() {
                @Override
                void firstResult() {
                    entered.countDown();
                    if (close) {
                        adapter.close();
                    } else {
                        adapter.stopFetching();
                    }
                    acted.countDown();
                }
            };
            router.setInput(adapter);
            router.addResultReceiver(receiver);
            router.startCapturing(Sources.TEMPLATE);
            entered.await();
            receiver.close();
            receiver.removed.set(true);
            acted.await();
            router.stopCapturing(false, true);
            receiver.assertNotCalledLate();
        } finally {
            adapter.close();
        }
    }

    // Both receivers are inside their first callback when each removes the other: both removals
    // wait for the other's thread, which waits itself, and may return before it leaves its call.
    static void removeEachOther() throws Exception {
        try (OrvantaRouter first = router(); OrvantaRouter second = router();
                Sources.Fetching one = new Sources.Fetching(); Sources.Fetching two = new Sources.Fetching()) {
            CyclicBarrier inside = new CyclicBarrier(2);
            AtomicReference<Watched> left = new AtomicReference<>();
            AtomicReference<Watched> right = new AtomicReference<>();
            CountDownLatch done = new CountDownLatch(2);
            class Removing extends Watched {
                final OrvantaRouter router;
                final AtomicReference<Watched> other;

                Removing(OrvantaRouter router, AtomicReference<Watched> other) {
                    this.router = router;
                    this.other = other;
                }

                @Override
                void firstResult() throws Exception {
                    inside.await(10, TimeUnit.SECONDS);
                    router.removeResultReceiver(other.get());
                    other.get().removed.set(true);
                    other.get().close();
                    done.countDown();
                }
            }
            left.set(new Removing(second, right));
            right.set(new Removing(first, left));
            first.setInput(one);
            second.setInput(two);
            first.addResultReceiver(left.get());
            second.addResultReceiver(right.get());
            first.startCapturing(Sources.TEMPLATE);
            second.startCapturing(Sources.TEMPLATE);
            done.await();
            first.stopCapturing(false, true);
            second.stopCapturing(false, true);
            left.get().assertNotCalledLate();
            right.get().assertNotCalledLate();
        }
    }

    static void getInputWhileReplaced() throws Exception {
        try (OrvantaRouter router = router()) {
            AtomicBoolean replacing = new AtomicBoolean(true);
            AtomicReference<Throwable> failure = new AtomicReference<>();
            Thread reader = new Thread(() -> {
                try {
                    while (replacing.get()) {
                        ImageSourceAdapter input = router.getInput();
                        if (input != null && !(input instanceof Sources.Finite)) {
                            throw new AssertionError("the input is no adapter set: " + input);
                        }
                    }
                } catch (Throwable e) {
                    failure.set(e);
                }
            });
            reader.start();
            Sources.Finite previous = null;
            for (int index = 0; index < 2_000; index++) {
                Sources.Finite next = new Sources.Finite(1);
                router.setInput(next);
                if (previous != null) {
                    previous.close();
                }
                previous = next;
            }
            replacing.set(false);
            reader.join();
            previous.close();
            if (failure.get() != null) {
                throw new AssertionError(failure.get());
            }
        }
    }

    // The result's one item is replaced again and again: the removed one goes once the other thread
    // lets it go, while the reader may still be taking what the result answered.
    static void getItemWhileRemoved() throws Exception {
        try (OrvantaRouter router = router(); CapturedResult result = router.capture(Sources.blank())) {
            readWhile(index -> {
                try (CapturedResultItem item = result.getItem(0)) {
                    assertEquals(CapturedResultItemType.CRIT_ORIGINAL_IMAGE, item.getType());
                } catch (ArrayIndexOutOfBoundsException betweenTheTwo) {
                    // Read while the result held no item.
                }
            }, 5_000, index -> {
                try (CapturedResult other = router.capture(Sources.blank()); CapturedResultItem fresh = other.getItem(0)) {
                    result.addItem(fresh);
                }
                try (CapturedResultItem old = result.getItem(0)) {
                    result.removeItem(old);
                }
            });
        }
    }

    // Runs `read` on another thread again and again while this one runs `write` for each of
    // `writes` numbers; what the reader throws fails the row.
    static void readWhile(Body read, int writes, Body write) throws Exception {
        AtomicBoolean writing = new AtomicBoolean(true);
        AtomicReference<Throwable> failure = new AtomicReference<>();
        Thread reader = new Thread(() -> {
            try {
                for (int index = 0; writing.get(); index++) {
                    read.run(index);
                }
            } catch (Throwable e) {
                failure.set(e);
            }
        });
        reader.start();
        try {
            for (int index = 0; index < writes && failure.get() == null; index++) {
                write.run(index);
            }
        } finally {
            writing.set(false);
            reader.join();
        }
        if (failure.get() != null) {
            throw new AssertionError(failure.get());
        }
    }

    /** Checks that what a row made of the objects that {@code live} counts is given back. */
    static void givenBack(String what, long before, LongSupplier live) throws InterruptedException {
        Waits.collectUntil(() -> live.getAsLong() == before);
        assertEquals(before, live.getAsLong(), what + " alive");
    }

    // The result holds one item at a time, made by the control library and held by the result
    // alone, while the reader takes what the result answers; whatever was removed goes with the
    // result.
    static void getBarcodeWhileRemoved() throws Exception {
        long items = BarcodeControl.liveItems();
        long address = BarcodeControl.makeResult("race");
        Constructor<DecodedBarcodesResult> wrap = DecodedBarcodesResult.class.getDeclaredConstructor(long.class);
        wrap.setAccessible(true);
        try (DecodedBarcodesResult result = wrap.newInstance(address)) {
            BarcodeControl.releaseResult(address);
            readWhile(index -> {
                try (BarcodeResultItem item = result.getItem(0)) {
                    if (item != null) {
                        assertEquals("race", item.getText());
                    }
                } catch (ArrayIndexOutOfBoundsException betweenTheTwo) {
                    // Read while the result held no item.
                }
            }, 5_000, index -> {
                long item = BarcodeControl.makeItem(BarcodeFormat.BF_QR_CODE, "QR_CODE", "race", new byte[] {'r'}, 100);
                BarcodeControl.addItem(address, item);
                BarcodeControl.releaseItem(item);
                try (BarcodeResultItem old = result.getItem(0)) {
                    result.removeItem(old);
                }
            });
        }
        givenBack("barcode items", items, BarcodeControl::liveItems);
    }

    /** What the list rows do to one kind of list unit, whose getter answers an item to close. */
    record Listing<U extends IntermediateResultUnit, I extends NativeObject>(String name, LongUnaryOperator maker,
            long type, Class<U> kind, Maker<I> fresh, Put<U, I> add, Put<U, I> set, Get<U, I> get, ToLongFunction<U> count,
            Check<I> check, ObjIntConsumer<U> remove, Consumer<U> removeAll) {
        interface Maker<I> {
            I make() throws Exception;
        }

        interface Put<U, I> {
            void put(U unit, int index, I item) throws Exception;
        }

        interface Get<U, I> {
            I get(U unit, int index) throws Exception;
        }

        interface Check<I> {
            void check(I item) throws Exception;
        }

        static final int X = 7;

        static final List<Listing<?, ?>> ELEMENTS = List.of(
                new Listing<>("pre-detected regions", UnitControl::makeUnit, IntermediateResultUnitType.IRUT_PREDETECTED_REGIONS,
                        PredetectedRegionsUnit.class, () -> located(new PredetectedRegionElement(), PredetectedRegionElement::setLocation),
                        (unit, index, item) -> unit.addPredetectedRegion(item),
                        PredetectedRegionsUnit::setPredetectedRegion, PredetectedRegionsUnit::getPredetectedRegion,
                        PredetectedRegionsUnit::getCount, Listing::atX,
                        PredetectedRegionsUnit::removePredetectedRegion,
                        PredetectedRegionsUnit::removeAllPredetectedRegions),
                new Listing<>("localized barcodes", BarcodeUnitControl::makeUnit, IntermediateResultUnitType.IRUT_LOCALIZED_BARCODES,
                        LocalizedBarcodesUnit.class, () -> located(new LocalizedBarcodeElement(), LocalizedBarcodeElement::setLocation),
                        (unit, index, item) -> unit.addLocalizedBarcode(item),
                        LocalizedBarcodesUnit::setLocalizedBarcode, LocalizedBarcodesUnit::getLocalizedBarcode,
                        LocalizedBarcodesUnit::getCount, Listing::atX, LocalizedBarcodesUnit::removeLocalizedBarcode,
                        LocalizedBarcodesUnit::removeAllLocalizedBarcodes),
                // The unit's one way in puts the barcode after the others.
                new Listing<>("decoded barcodes", BarcodeUnitControl::makeUnit, IntermediateResultUnitType.IRUT_DECODED_BARCODES,
                        DecodedBarcodesUnit.class, () -> located(new DecodedBarcodeElement(), DecodedBarcodeElement::setLocation),
                        (unit, index, item) -> unit.setDecodedBarcode(item), null,
                        DecodedBarcodesUnit::getDecodedBarcode, DecodedBarcodesUnit::getCount, Listing::atX,
                        DecodedBarcodesUnit::removeDecodedBarcode, DecodedBarcodesUnit::removeAllDecodedBarcodes));

        static final List<Listing<?, ?>> LINES = List.of(
                new Listing<>("line segments", UnitControl::makeUnit, IntermediateResultUnitType.IRUT_LINE_SEGMENTS, LineSegmentsUnit.class,
                        Listing::line, (unit, index, item) -> unit.addLineSegment(item),
                        LineSegmentsUnit::setLineSegment, LineSegmentsUnit::getLineSegment,
                        LineSegmentsUnit::getCount, Listing::fromX, LineSegmentsUnit::removeLineSegment,
                        LineSegmentsUnit::removeAllLineSegments),
                new Listing<>("short lines", UnitControl::makeUnit, IntermediateResultUnitType.IRUT_SHORT_LINES, ShortLinesUnit.class,
                        Listing::line, (unit, index, item) -> unit.addShortLine(item), ShortLinesUnit::setShortLine,
                        ShortLinesUnit::getShortLine, ShortLinesUnit::getCount, Listing::fromX,
                        ShortLinesUnit::removeShortLine, ShortLinesUnit::removeAllShortLines));

        static <E extends RegionObjectElement> E located(E element, BiConsumer<E, Quadrilateral> setLocation) {
            try (Quadrilateral quad = Shapes.quad(X, 1, X + 4, 1, X + 4, 5, X, 5)) {
                setLocation.accept(element, quad);
            }
            return element;
        }

        static void atX(RegionObjectElement element) {
            try (Quadrilateral location = element.getLocation()) {
                assertEquals(X, location.points[0].getX(), "the element's first corner");
                assertEquals(5, location.points[3].getY(), "the element's last corner");
            }
        }

        static LineSegment line() {
            return new LineSegment(new Point(X, 1), new Point(X + 9, 2));
        }

        static void fromX(LineSegment line) {
            try (Point start = line.getStartPoint(); Point end = line.getEndPoint()) {
                assertEquals(List.of(X, 1, X + 9, 2), List.of(start.getX(), start.getY(), end.getX(), end.getY()));
            }
        }

        U make() {
            return HandedUnits.wrap(maker.applyAsLong(type), kind);
        }

        @Override
        public String toString() {
            return name;
        }
    }

    // The unit lists a few copies of one item, which it alone holds; the writer adds, removes, sets,
    // clears and replaces them, each of which takes copies away, while the reader reads the first
    // two. What was taken away goes with the unit.
    static <U extends IntermediateResultUnit, I extends NativeObject> void readWhileEdited(Listing<U, I> listing)
            throws Exception {
        long units = UnitControl.liveUnits();
        long elements = UnitControl.liveElements();
        try (U unit = listing.make(); I item = listing.fresh().make()) {
            readWhile(index -> {
                try (I read = listing.get().get(unit, index % 2)) {
                    if (read != null) {
                        listing.check().check(read);
                    }
                } catch (ArrayIndexOutOfBoundsException betweenTheTwo) {
                    // Read while the unit held fewer.
                }
            }, 3_000, index -> {
                listing.add().put(unit, -1, item);
                listing.add().put(unit, -1, item);
                switch (index % 4) {
                    case 0 -> listing.remove().accept(unit, 0);
                    case 1 -> listing.removeAll().accept(unit);
                    case 2 -> {
                        // The unit takes the other's copies, which it alone holds once the other goes.
                        try (U other = listing.make()) {
                            listing.add().put(other, -1, item);
                            listing.add().put(other, -1, item);
                            unit.replace(other);
                        }
                    }
                    default -> {
                        if (listing.set() != null) {
                            listing.set().put(unit, 1, item);
                        }
                        listing.remove().accept(unit, 0);
                    }
                }
            });
        }
        givenBack(listing + " units", units, UnitControl::liveUnits);
        givenBack(listing + " elements", elements, UnitControl::liveElements);
    }

    // Every setting and every replacement takes the contours held before away, with their points,
    // while the reader copies what the unit answers.
    static void getContoursWhileReplaced() throws Exception {
        long units = UnitControl.liveUnits();
        Contour[] contours = new Contour[3];
        Vector4[] hierarchies = new Vector4[3];
        for (int index = 0; index < contours.length; index++) {
            contours[index] = new Contour();
            contours[index].setPoints(new Point(Listing.X, index), new Point(Listing.X + 1, index),
                    new Point(Listing.X + 2, index));
            hierarchies[index] = new Vector4(index + 1, index - 1, -1, -1);
        }
        try (ContoursUnit unit = HandedUnits.wrap(UnitControl.makeUnit(IntermediateResultUnitType.IRUT_CONTOURS),
                ContoursUnit.class)) {
            readWhile(index -> {
                Contour[] read = unit.getContours();
                for (Contour contour : read) {
                    try (contour) {
                        assertEquals(3, contour.getPointsCount());
                        try (Point last = contour.getPoint(2)) {
                            assertEquals(Listing.X + 2, last.getX(), "the contour's last point");
                        }
                    }
                }
            }, 3_000, index -> {
                if (index % 2 == 0) {
                    unit.setContours(contours, hierarchies);
                } else {
                    try (ContoursUnit other = HandedUnits.wrap(
                            UnitControl.makeUnit(IntermediateResultUnitType.IRUT_CONTOURS), ContoursUnit.class)) {
                        other.setContours(contours, hierarchies);
                        unit.replace(other);
                    }
                }
            });
        } finally {
            for (Contour contour : contours) {
                contour.close();
            }
        }
        givenBack("contours units", units, UnitControl::liveUnits);
    }

    // Each image differs in its first eight bytes; a receiver learns which bytes go with which hash
    // id, and four threads keep copying the oldest images the manager keeps while newer captures
    // replace them. Every copy holds the bytes of its image (a freed image soon holds another's).
    static void originalImagesWhileCapturing() throws Exception {
        final int side = 1024;
        final long images = 300;
        AtomicLong made = new AtomicLong();
        Map<String, byte[]> heads = new ConcurrentHashMap<>();
        java.util.Deque<String> order = new java.util.concurrent.ConcurrentLinkedDeque<>();
        try (OrvantaRouter router = router();
                ImageSourceAdapter marked = new ImageSourceAdapter() {
                    @Override
                    public boolean hasNextImageToFetch() {
                        return made.get() < images;
                    }

                    @Override
                    public ImageData getImage() {
                        long number = made.incrementAndGet();
                        if (number > images) {
                            return null;
                        }
                        byte[] pixels = new byte[side * side];
                        for (int index = 0; index < 8; index++) {
                            pixels[index] = (byte) (number >>> (8 * index));
                        }
                        return new ImageData(pixels, side, side, side, Sources.GRAYSCALED, 0, null);
                    }
                };
                CapturedResultReceiver learner = new CapturedResultReceiver() {
                    @Override
                    public void onCapturedResultReceived(CapturedResult result) {
                        try (result) {
                            String id = result.getOriginalImageHashId();
                            for (CapturedResultItem item : result.getItems()) {
                                try (item) {
                                    if (item instanceof OriginalImageResultItem) {
                                        ImageData image = ((OriginalImageResultItem) item).getImageData();
                                        heads.put(id, Arrays.copyOf(image.getBytes(), 8));
                                    }
                                }
                            }
                            order.addLast(id);
                            while (order.size() > 12) {
                                order.pollFirst();
                            }
                        }
                    }
                };
                IntermediateResultReceiver keeping = new IntermediateResultReceiver() { }) {
            IntermediateResultManager manager = router.getIntermediateResultManager();
            manager.addResultReceiver(keeping);
            router.setInput(marked);
            router.addResultReceiver(learner);
            AtomicReference<Throwable> failure = new AtomicReference<>();
            AtomicInteger copies = new AtomicInteger();
            Thread[] copiers = new Thread[4];
            for (int index = 0; index < copiers.length; index++) {
                copiers[index] = new Thread(() -> {
                    try {
                        while (made.get() < images) {
                            // The manager keeps the eight most recent: the oldest of them go next.
                            String[] recent = order.toArray(new String[0]);
                            for (int at = Math.max(0, recent.length - 10); at < recent.length - 6; at++) {
                                String id = recent[at];
                                ImageData copy = manager.getOriginalImage(id);
                                if (copy != null) {
                                    byte[] bytes = copy.getBytes();
                                    assertEquals(side * side, bytes.length);
                                    assertArrayEquals(heads.get(id), Arrays.copyOf(bytes, 8), "the copy of " + id);
                                    copies.incrementAndGet();
                                }
                            }
                            Thread.onSpinWait();
                        }
                    } catch (Throwable e) {
                        failure.compareAndSet(null, e);
                    }
                });
                copiers[index].start();
            }
            router.startCapturing(Sources.TEMPLATE, true);
            for (Thread copier : copiers) {
                copier.join();
            }
            if (failure.get() != null) {
                throw new AssertionError(failure.get());
            }
            assertTrue(copies.get() > 0, "images were copied");
            manager.removeResultReceiver(keeping);
        }
    }

    // Each receiver stops and starts the other router at every few results. No callback waits for
    // a thread: the stops return at once, a start that finds the router still stopping takes
    // effect when it has stopped, and one that finds it started meanwhile is refused.
    static void restartOneAnother() throws Exception {
        final int restarts = 30;
        try (OrvantaRouter first = router(); OrvantaRouter second = router();
                Sources.Fetching one = new Sources.Fetching(); Sources.Fetching two = new Sources.Fetching()) {
            AtomicInteger done = new AtomicInteger();
            CountDownLatch enough = new CountDownLatch(2);
            class Restarting extends CapturedResultReceiver {
                final OrvantaRouter other;
                final AtomicInteger results = new AtomicInteger();
                final AtomicInteger restarted = new AtomicInteger();

                Restarting(OrvantaRouter other) {
                    this.other = other;
                }

                @Override
                public void onCapturedResultReceived(CapturedResult result) {
                    result.close();
                    if (results.incrementAndGet() % 4 != 0 || restarted.get() >= restarts) {
                        return;
                    }
                    other.stopCapturing();
                    try {
                        other.startCapturing(Sources.TEMPLATE);
                    } catch (OrvantaException runningAlready) {
                        // Another thread restarted it first.
                    }
                    if (restarted.incrementAndGet() == restarts) {
                        done.incrementAndGet();
                        enough.countDown();
                    }
                }
            }
            try (Restarting left = new Restarting(second); Restarting right = new Restarting(first)) {
                first.setInput(one);
                second.setInput(two);
                first.addResultReceiver(left);
                second.addResultReceiver(right);
                // The first's receiver may start the second before main does.
                // A router stopped for good by the other's last restart gives no more results.
                do {
                    for (OrvantaRouter router : new OrvantaRouter[] {first, second}) {
                        try {
                            router.startCapturing(Sources.TEMPLATE);
                        } catch (OrvantaException runningAlready) {
                            // Capturing: the receivers go on.
                        }
                    }
                } while (!enough.await(20, TimeUnit.MILLISECONDS));
                first.stopCapturing(false, true);
                second.stopCapturing(false, true);
            }
            assertEquals(2, done.get());
        }
    }

    // The same with two adapters' fetching threads, outside any router.
    static void restartAdaptersOneAnother() throws Exception {
        final int restarts = 30;
        AtomicReference<Sources.Fetching> left = new AtomicReference<>();
        AtomicReference<Sources.Fetching> right = new AtomicReference<>();
        CountDownLatch enough = new CountDownLatch(2);
        class Restarting extends Sources.Fetching {
            final AtomicReference<Sources.Fetching> other;
            final AtomicInteger fetched = new AtomicInteger();
            final AtomicInteger restarted = new AtomicInteger();

            Restarting(AtomicReference<Sources.Fetching> other) {
                this.other = other;
                setBufferOverflowProtectionMode(BOPM_UPDATE);
            }

            @Override
            protected ImageData fetchImage() {
                if (fetched.incrementAndGet() % 4 == 0 && restarted.get() < restarts) {
                    other.get().stopFetching();
                    other.get().startFetching();
                    if (restarted.incrementAndGet() == restarts) {
                        enough.countDown();
                    }
                }
                return super.fetchImage();
            }
        }
        try (Restarting one = new Restarting(right); Restarting two = new Restarting(left)) {
            left.set(one);
            right.set(two);
            one.startFetching();
            two.startFetching();
            enough.await();
            one.stopFetching();
            two.stopFetching();
        }
    }

    // The stop waits only for the run it stopped, not for the one the other thread started.
    static void stopRacingStart() throws Exception {
        try (OrvantaRouter router = router(); Sources.Fetching adapter = new Sources.Fetching()) {
            router.setInput(adapter);
            router.startCapturing(Sources.TEMPLATE);
            CyclicBarrier both = new CyclicBarrier(2);
            Thread starter = new Thread(() -> {
                try {
                    both.await();
                    router.startCapturing(Sources.TEMPLATE);
                } catch (OrvantaException runningAlready) {
                    // The stop had not begun.
                } catch (Exception e) {
                    throw new IllegalStateException(e);
                }
            });
            starter.start();
            both.await();
            router.stopCapturing();
            starter.join();
            router.stopCapturing(false, true);
        }
    }

    /**
     * Checks what a row whose callbacks replaced {@code replaced} objects left alive: never as many
     * as half of them at once (all of them when nothing is freed until capturing stops), and the
     * count falls back to a few while the router still captures.
     */
    static void assertFreedWhileCapturing(String what, int replaced, long peak, LongSupplier count)
            throws InterruptedException {
        assertTrue(peak < replaced / 2, what + " alive at once: " + peak + " of " + replaced);
        long until = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
        while (count.getAsLong() > SETTLED && System.nanoTime() < until) {
            Thread.sleep(5);
        }
        assertTrue(count.getAsLong() <= SETTLED, what + " left alive while capturing: " + count.getAsLong());
    }

    /** Samples a count while a body runs and answers the highest seen. */
    static long peakWhile(LongSupplier count, BooleanSupplier done) throws InterruptedException {
        long peak = 0;
        long until = System.nanoTime() + TimeUnit.SECONDS.toNanos(40);
        while (!done.getAsBoolean() && System.nanoTime() < until) {
            peak = Math.max(peak, count.getAsLong());
            Thread.sleep(5);
        }
        assertTrue(done.getAsBoolean(), "finished in time");
        return Math.max(peak, count.getAsLong());
    }

    // Every result closes the receiver that got it and registers a fresh one; those closed go
    // while capturing goes on.
    static void receiverReplacesItself() throws Exception {
        final int replacements = 3_000;
        long before = RouterControl.liveRouterCallbacks();
        try (OrvantaRouter router = router(); Sources.Fetching adapter = new Sources.Fetching()) {
            AtomicInteger replaced = new AtomicInteger();
            AtomicReference<CapturedResultReceiver> current = new AtomicReference<>();
            class Replacing extends Quiet {
                final AtomicBoolean first = new AtomicBoolean();

                @Override
                public void onCapturedResultReceived(CapturedResult result) {
                    super.onCapturedResultReceived(result);
                    if (!first.compareAndSet(false, true) || replaced.get() >= replacements) {
                        return;
                    }
                    Replacing fresh = new Replacing();
                    current.set(fresh);
                    router.addResultReceiver(fresh);
                    close();
                    replaced.incrementAndGet();
                }
            }
            Replacing first = new Replacing();
            current.set(first);
            router.setInput(adapter);
            router.addResultReceiver(first);
            router.startCapturing(Sources.TEMPLATE);
            LongSupplier alive = () -> RouterControl.liveRouterCallbacks() - before;
            long peak = peakWhile(alive, () -> replaced.get() >= replacements);
            assertFreedWhileCapturing("receivers", replacements, peak, alive);
            router.stopCapturing(false, true);
            current.get().close();
        }
    }

    // Every result replaces the input with a fresh adapter and closes the one it replaced.
    static void callbackReplacesInput() throws Exception {
        final int replacements = 3_000;
        long before = RouterControl.liveImageSourceAdapters();
        try (OrvantaRouter router = router()) {
            AtomicInteger replaced = new AtomicInteger();
            AtomicReference<Sources.Finite> input = new AtomicReference<>(new Sources.Finite(1_000_000));
            CapturedResultReceiver replacing = new CapturedResultReceiver() {
                @Override
                public void onCapturedResultReceived(CapturedResult result) {
                    result.close();
                    if (replaced.get() >= replacements) {
                        return;
                    }
                    // One replacement at a time: a callback must not close what another just set.
                    synchronized (input) {
                        Sources.Finite fresh = new Sources.Finite(1_000_000);
                        router.setInput(fresh);
                        input.getAndSet(fresh).close();
                    }
                    replaced.incrementAndGet();
                }
            };
            router.setInput(input.get());
            router.addResultReceiver(replacing);
            router.startCapturing(Sources.TEMPLATE);
            LongSupplier alive = () -> RouterControl.liveImageSourceAdapters() - before;
            long peak = peakWhile(alive, () -> replaced.get() >= replacements);
            assertFreedWhileCapturing("adapters", replacements, peak, alive);
            router.stopCapturing(false, true);
            replacing.close();
            input.get().close();
        }
    }

    // The pausing thread calls nothing but pause and resume; the listener that they call on it
    // closes the receiver and registers a fresh one.
    static void pauseAndResumeSwapping() throws Exception {
        final int cycles = 2_000;
        long before = RouterControl.liveRouterCallbacks();
        try (OrvantaRouter router = router(); Sources.Fetching adapter = new Sources.Fetching()) {
            AtomicReference<CapturedResultReceiver> current = new AtomicReference<>(new Quiet());
            CaptureStateListener swapping = state -> {
                if (state == CaptureState.CSS_PAUSED || state == CaptureState.CSS_RESUMED) {
                    CapturedResultReceiver fresh = new Quiet();
                    router.addResultReceiver(fresh);
                    current.getAndSet(fresh).close();
                }
            };
            router.setInput(adapter);
            router.addResultReceiver(current.get());
            router.addCaptureStateListener(swapping);
            router.startCapturing(Sources.TEMPLATE);
            LongSupplier alive = () -> RouterControl.liveRouterCallbacks() - before;
            long peak = 0;
            for (int cycle = 0; cycle < cycles; cycle++) {
                router.pauseCapturing();
                router.resumeCapturing();
                if (cycle % 50 == 0) {
                    long now = alive.getAsLong();
                    peak = Math.max(peak, now);
                    // A loaded machine's reaper may lag this loop: let it catch up, which it can
                    // only do if closed receivers go while capturing goes on.
                    if (now > cycles / 2) {
                        long until = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
                        while (alive.getAsLong() > cycles / 4 && System.nanoTime() < until) {
                            Thread.sleep(5);
                        }
                        assertTrue(alive.getAsLong() <= cycles / 4,
                                "receivers freed while capturing: " + alive.getAsLong() + " alive");
                    }
                }
            }
            assertFreedWhileCapturing("receivers", 2 * cycles, Math.max(peak, alive.getAsLong()), alive);
            router.stopCapturing(false, true);
            router.removeCaptureStateListener(swapping);
            current.get().close();
        }
    }
}
