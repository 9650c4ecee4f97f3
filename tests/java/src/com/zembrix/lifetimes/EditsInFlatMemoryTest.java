package com.zembrix.lifetimes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.Contour;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Vector4;
import com.zembrix.core.intermediate_results.ContoursUnit;
import com.zembrix.core.intermediate_results.HandedUnits;
import com.zembrix.core.intermediate_results.IntermediateResultUnit;
import com.zembrix.core.intermediate_results.IntermediateResultUnitType;
import com.zembrix.kex.BarcodeFormat;
import com.zembrix.kex.BarcodeResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.lifetimes.CallbackRaceTest.Listing;
import com.zembrix.lifetimes.ShortLivedEditors.Round;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.ChildExits;
import com.zembrix.test.ChildJvm;
import com.zembrix.test.RouterControl;
import com.zembrix.test.UnitControl;
import com.zembrix.test.Waits;
import java.lang.reflect.Constructor;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.function.LongSupplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * One long-lived result or unit edited again and again, with a read of what it holds each round:
 * what removal, setting and replacement take away is given back while the owner lives, so that the
 * live native objects stay as many as the owner holds, not one more a round; and not one more a
 * thread either, when each round runs on a thread of its own that ends.
 */
class EditsInFlatMemoryTest {
    static final int ROUNDS = 400;
    // What the owner holds at the end, and the last answers held for the threads that read.
    static final long SLACK = 4;
    // Threads alive at once in a wave of short-lived threads, each with a native thread of its own.
    static final int WAVE = 16;
    static final long WATCHDOG_SECONDS = 240;
    // What the resident size of a child JVM may grow by between its first and last waves of
    // short-lived threads, the two items its long-lived result holds at the end included (13 to
    // 24 MB here; at least the 96 MB of a wave's items when each thread's last item stays).
    static final long FLAT_KB = 40_000;

    /** Where the rounds run. */
    enum Rounds {
        ON_ONE_THREAD {
            @Override
            void run(Round round) throws Exception {
                for (int index = 0; index < ROUNDS; index++) {
                    round.run(index);
                }
            }
        },
        /** Each round on a short-lived thread of its own, one at a time. */
        ON_SHORT_LIVED_THREADS {
            @Override
            void run(Round round) throws Exception {
                Object oneAtATime = new Object();
                ShortLivedEditors.inWaves(ROUNDS / WAVE, WAVE, number -> {
                    synchronized (oneAtATime) {
                        round.run(number);
                    }
                });
            }
        };

        abstract void run(Round round) throws Exception;
    }

    @FunctionalInterface
    interface Edits {
        // Runs the loop's rounds as `rounds` runs them, then `whileOwnerLives` before the owner is
        // closed.
        void run(Rounds rounds, Runnable whileOwnerLives) throws Exception;
    }

    @BeforeAll
    static void loadBridge() {
        NativeLibrary.load();
    }

    static Stream<Arguments> owners() {
        Stream<Arguments> lists = Stream.concat(Listing.ELEMENTS.stream().map(listing -> Arguments.of(listing.name(),
                (LongSupplier) UnitControl::liveElements,
                (Edits) (rounds, whileOwnerLives) -> editList(listing, rounds, whileOwnerLives))),
                Listing.LINES.stream().map(listing -> Arguments.of(listing.name(),
                        (LongSupplier) UnitControl::liveValues,
                        (Edits) (rounds, whileOwnerLives) -> editList(listing, rounds, whileOwnerLives))));
        return Stream.concat(lists, Stream.of(
                Arguments.of("contours", (LongSupplier) UnitControl::liveValues, (Edits) EditsInFlatMemoryTest::editContours),
                Arguments.of("captured result", (LongSupplier) RouterControl::liveOriginalImageItems,
                        (Edits) EditsInFlatMemoryTest::editCapturedResult),
                Arguments.of("decoded barcodes result", (LongSupplier) BarcodeControl::liveItems,
                        (Edits) EditsInFlatMemoryTest::editDecodedBarcodes)));
    }

    static Stream<Arguments> ownersAndRounds() {
        return owners().flatMap(owner -> Stream.of(Rounds.values()).map(rounds -> {
            Object[] row = owner.get();
            return Arguments.of(row[0], rounds, row[1], row[2]);
        }));
    }

    @ParameterizedTest(name = "{0} {1}")
    @MethodSource("ownersAndRounds")
    void aLoopOfEditsOnOneOwnerKeepsNothingItTookAway(String owner, Rounds rounds, LongSupplier live, Edits edits)
            throws Exception {
        long before = live.getAsLong();
        // Counted while the owner lives: what it took away, not what goes with it.
        edits.run(rounds, () -> {
            try {
                // A Java thread counts as ended a moment before its native thread is done.
                Waits.collectUntil(() -> live.getAsLong() - before <= SLACK);
            } catch (InterruptedException interrupted) {
                throw new AssertionError(interrupted);
            }
            long grown = live.getAsLong() - before;
            assertTrue(grown <= SLACK, owner + ": " + grown + " more live after " + ROUNDS + " rounds " + rounds);
        });
    }

    /**
     * Short-lived threads of a child JVM put captured images in place of the first item of one
     * long-lived result: the items they read and removed go with them, and the resident size stays
     * where the first waves left it, far below what the items of the threads that came and went
     * would take (3 MB each).
     */
    @Test
    void shortLivedThreadsEditingOneResultLeaveTheProcessFlat() throws Exception {
        final int waves = 10;
        List<String> command = ChildJvm.command(List.of("-Xmx64m"), ShortLivedEditors.class, Integer.toString(waves));
        ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true);
        // Freed images wait in the sanitizer's quarantine, still resident: kept small.
        builder.environment().computeIfPresent("ASAN_OPTIONS", (name, value) -> value + ":quarantine_size_mb=4");
        Process child = builder.start();
        if (!child.waitFor(WATCHDOG_SECONDS, TimeUnit.SECONDS)) {
            child.destroyForcibly();
        }
        String output = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, child.waitFor(), output);
        for (String crash : ChildExits.CRASHES) {
            assertFalse(output.contains(crash), output);
        }
        String[] lines = output.strip().split("\n");
        String[] warm = lines[lines.length - 2].strip().split(" ");
        String[] end = lines[lines.length - 1].strip().split(" ");
        long grownKb = Long.parseLong(end[0]) - Long.parseLong(warm[0]);
        assertTrue(Long.parseLong(end[1]) <= SLACK, "live original-image items at the end\n" + output);
        assertTrue(grownKb < FLAT_KB, "resident size grew by " + grownKb + " kB\n" + output);
    }

    // Each round adds an item, reads the first, sets it where the unit can, and removes it again;
    // every other round replaces the whole content with another unit's.
    static <U extends IntermediateResultUnit, I extends NativeObject> void editList(Listing<U, I> listing,
            Rounds rounds, Runnable whileOwnerLives) throws Exception {
        try (U unit = listing.make(); I item = listing.fresh().make()) {
            rounds.run(round -> {
                listing.add().put(unit, -1, item);
                try (I read = listing.get().get(unit, 0)) {
                    listing.check().check(read);
                }
                if (listing.set() != null) {
                    listing.set().put(unit, 0, item);
                }
                if (round % 2 == 0) {
                    listing.remove().accept(unit, 0);
                } else {
                    try (U other = listing.make()) {
                        unit.replace(other);
                    }
                }
                assertTrue(listing.count().applyAsLong(unit) == 0, "the unit is empty again");
            });
            whileOwnerLives.run();
        }
    }

    static void editContours(Rounds rounds, Runnable whileOwnerLives) throws Exception {
        Contour[] contours = new Contour[3];
        Vector4[] hierarchies = new Vector4[3];
        for (int index = 0; index < contours.length; index++) {
            contours[index] = new Contour();
            contours[index].setPoints(new Point(index, 1), new Point(index, 2), new Point(index, 3));
            hierarchies[index] = new Vector4(-1, -1, -1, -1);
        }
        try (ContoursUnit unit = HandedUnits.wrap(UnitControl.makeUnit(IntermediateResultUnitType.IRUT_CONTOURS),
                ContoursUnit.class)) {
            rounds.run(round -> {
                if (round % 2 == 0) {
                    unit.setContours(contours, hierarchies);
                } else {
                    try (ContoursUnit other = unit.clone()) {
                        other.setContours(contours, hierarchies);
                        unit.replace(other);
                    }
                }
                for (Contour read : unit.getContours()) {
                    read.close();
                }
            });
            whileOwnerLives.run();
        } finally {
            for (Contour contour : contours) {
                contour.close();
            }
        }
    }

    static void editCapturedResult(Rounds rounds, Runnable whileOwnerLives) throws Exception {
        try (OrvantaRouter router = CallbackRaceTest.router(); CapturedResult result = router.capture(Sources.blank())) {
            rounds.run(round -> {
                try (CapturedResult other = router.capture(Sources.blank()); CapturedResultItem fresh = other.getItem(0)) {
                    result.addItem(fresh);
                }
                try (CapturedResultItem old = result.getItem(0)) {
                    result.removeItem(old);
                }
            });
            whileOwnerLives.run();
        }
    }

    static void editDecodedBarcodes(Rounds rounds, Runnable whileOwnerLives) throws Exception {
        long address = BarcodeControl.makeResult("flat");
        Constructor<DecodedBarcodesResult> wrap = DecodedBarcodesResult.class.getDeclaredConstructor(long.class);
        wrap.setAccessible(true);
        try (DecodedBarcodesResult result = wrap.newInstance(address)) {
            BarcodeControl.releaseResult(address);
            rounds.run(round -> {
                long item = BarcodeControl.makeItem(BarcodeFormat.BF_QR_CODE, "QR_CODE", "flat", new byte[] {'f'}, 100);
                BarcodeControl.addItem(address, item);
                BarcodeControl.releaseItem(item);
                try (BarcodeResultItem old = result.getItem(0)) {
                    result.removeItem(old);
                }
            });
            whileOwnerLives.run();
        }
    }
}
