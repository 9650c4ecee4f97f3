package com.zembrix.lifetimes;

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
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.RouterControl;
import com.zembrix.test.UnitControl;
import java.lang.reflect.Constructor;
import java.util.function.LongSupplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * One long-lived result or unit edited again and again, with a read of what it holds each round:
 * what removal, setting and replacement take away is given back while the owner lives, so that the
 * live native objects stay as many as the owner holds, not one more a round.
 */
class EditsInFlatMemoryTest {
    static final int ROUNDS = 400;
    // What the owner holds at the end, and the last answers held for the threads that read.
    static final long SLACK = 4;

    @FunctionalInterface
    interface Edits {
        // Runs the loop, then `whileOwnerLives` before the owner is closed.
        void run(Runnable whileOwnerLives) throws Exception;
    }

    @BeforeAll
    static void loadBridge() {
        NativeLibrary.load();
    }

    static Stream<Arguments> owners() {
        Stream<Arguments> lists = Stream.concat(Listing.ELEMENTS.stream().map(listing -> Arguments.of(listing.name(),
                (LongSupplier) UnitControl::liveElements, (Edits) whileOwnerLives -> editList(listing, whileOwnerLives))),
                Listing.LINES.stream().map(listing -> Arguments.of(listing.name(),
                        (LongSupplier) UnitControl::liveValues, (Edits) whileOwnerLives -> editList(listing, whileOwnerLives))));
        return Stream.concat(lists, Stream.of(
                Arguments.of("contours", (LongSupplier) UnitControl::liveValues, (Edits) EditsInFlatMemoryTest::editContours),
                Arguments.of("captured result", (LongSupplier) RouterControl::liveOriginalImageItems,
                        (Edits) EditsInFlatMemoryTest::editCapturedResult),
                Arguments.of("decoded barcodes result", (LongSupplier) BarcodeControl::liveItems,
                        (Edits) EditsInFlatMemoryTest::editDecodedBarcodes)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("owners")
    void aLoopOfEditsOnOneOwnerKeepsNothingItTookAway(String owner, LongSupplier live, Edits edits) throws Exception {
        long before = live.getAsLong();
        // Counted while the owner lives: what it took away, not what goes with it.
        edits.run(() -> {
            long grown = live.getAsLong() - before;
            assertTrue(grown <= SLACK, owner + ": " + grown + " more live after " + ROUNDS + " rounds");
        });
    }

    // Each round adds an item, reads the first, sets it where the unit can, and removes it again;
    // every other round replaces the whole content with another unit's.
    static <U extends IntermediateResultUnit, I extends NativeObject> void editList(Listing<U, I> listing,
            Runnable whileOwnerLives) throws Exception {
        try (U unit = listing.make(); I item = listing.fresh().make()) {
            for (int round = 0; round < ROUNDS; round++) {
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
            }
            whileOwnerLives.run();
        }
    }

    static void editContours(Runnable whileOwnerLives) throws Exception {
        Contour[] contours = new Contour[3];
        Vector4[] hierarchies = new Vector4[3];
        for (int index = 0; index < contours.length; index++) {
            contours[index] = new Contour();
            contours[index].setPoints(new Point(index, 1), new Point(index, 2), new Point(index, 3));
            hierarchies[index] = new Vector4(-1, -1, -1, -1);
        }
        try (ContoursUnit unit = HandedUnits.wrap(UnitControl.makeUnit(IntermediateResultUnitType.IRUT_CONTOURS),
                ContoursUnit.class)) {
            for (int round = 0; round < ROUNDS; round++) {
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
            }
            whileOwnerLives.run();
        } finally {
            for (Contour contour : contours) {
                contour.close();
            }
        }
    }

    static void editCapturedResult(Runnable whileOwnerLives) throws Exception {
        try (OrvantaRouter router = CallbackRaceTest.router(); CapturedResult result = router.capture(Sources.blank())) {
            for (int round = 0; round < ROUNDS; round++) {
                try (CapturedResult other = router.capture(Sources.blank()); CapturedResultItem fresh = other.getItem(0)) {
                    result.addItem(fresh);
                }
                try (CapturedResultItem old = result.getItem(0)) {
                    result.removeItem(old);
                }
            }
            whileOwnerLives.run();
        }
    }

    static void editDecodedBarcodes(Runnable whileOwnerLives) throws Exception {
        long address = BarcodeControl.makeResult("flat");
        Constructor<DecodedBarcodesResult> wrap = DecodedBarcodesResult.class.getDeclaredConstructor(long.class);
        wrap.setAccessible(true);
        try (DecodedBarcodesResult result = wrap.newInstance(address)) {
            BarcodeControl.releaseResult(address);
            for (int round = 0; round < ROUNDS; round++) {
                long item = BarcodeControl.makeItem(BarcodeFormat.BF_QR_CODE, "QR_CODE", "flat", new byte[] {'f'}, 100);
                BarcodeControl.addItem(address, item);
                BarcodeControl.releaseItem(item);
                try (BarcodeResultItem old = result.getItem(0)) {
                    result.removeItem(old);
                }
            }
            whileOwnerLives.run();
        }
    }
}
