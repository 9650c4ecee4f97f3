package com.zembrix.core.intermediate_results;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.CoreException;
import com.zembrix.core.basic_structures.LineSegment;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.test.RemovedWhileRead;
import com.zembrix.test.Shapes;
import com.zembrix.test.UnitControl;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import java.util.function.IntFunction;
import java.util.function.ObjIntConsumer;
import java.util.function.ToIntFunction;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

@SuppressWarnings("try")
class ListUnitsTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    interface Get<U, I> {
        I get(U unit, int index);
    }

    interface AddMapped<U, I> {
        void add(U unit, I item, double[] matrix);
    }

    interface SetAt<U, I> {
        void set(U unit, int index, I item);
    }

    interface SetAtMapped<U, I> {
        void set(U unit, int index, I item, double[] matrix);
    }

    /** One list unit class: its natives behind one face, with items placed at a given x. */
    static final class Kind<U extends IntermediateResultUnit, I extends AutoCloseable> {
        final String name;
        final long type;
        final String itemName;
        final boolean removalRaises;
        private final IntFunction<I> item;
        private final ToIntFunction<I> x;
        private final ToIntFunction<U> count;
        private final Get<U, I> get;
        private final BiConsumer<U, I> add;
        private final AddMapped<U, I> addMapped;
        private final SetAt<U, I> set;
        private final SetAtMapped<U, I> setMapped;
        private final ObjIntConsumer<U> remove;
        private final Consumer<U> removeAll;

        Kind(String name, long type, String itemName, boolean removalRaises, IntFunction<I> item, ToIntFunction<I> x,
                ToIntFunction<U> count, Get<U, I> get, BiConsumer<U, I> add, AddMapped<U, I> addMapped, SetAt<U, I> set,
                SetAtMapped<U, I> setMapped, ObjIntConsumer<U> remove, Consumer<U> removeAll) {
            this.name = name;
            this.type = type;
            this.itemName = itemName;
            this.removalRaises = removalRaises;
            this.item = item;
            this.x = x;
            this.count = count;
            this.get = get;
            this.add = add;
            this.addMapped = addMapped;
            this.set = set;
            this.setMapped = setMapped;
            this.remove = remove;
            this.removeAll = removeAll;
        }

        I item(int at) {
            return item.apply(at);
        }

        int count(U unit) {
            return count.applyAsInt(unit);
        }

        I get(U unit, int index) {
            return get.get(unit, index);
        }

        /** Adds through the overload with the matrix when {@code hasMatrix}, else through the one without. */
        void add(U unit, I element, double[] matrix, boolean hasMatrix) {
            if (hasMatrix) {
                addMapped.add(unit, element, matrix);
            } else {
                add.accept(unit, element);
            }
        }

        void set(U unit, int index, I element, double[] matrix, boolean hasMatrix) {
            if (hasMatrix) {
                setMapped.set(unit, index, element, matrix);
            } else {
                set.set(unit, index, element);
            }
        }

        void remove(U unit, int index) {
            remove.accept(unit, index);
        }

        void removeAll(U unit) {
            removeAll.accept(unit);
        }

        @SuppressWarnings("unchecked")
        U make() {
            return (U) Units.wrap(UnitControl.makeUnit(type));
        }

        int xAt(U unit, int index) throws Exception {
            try (I element = get(unit, index)) {
                return x.applyAsInt(element);
            }
        }

        @Override
        public String toString() {
            return name;
        }
    }

    static final Kind<PredetectedRegionsUnit, PredetectedRegionElement> REGIONS = new Kind<>("PredetectedRegionsUnit",
            0x20, "jElement", true, x -> {
                PredetectedRegionElement element = new PredetectedRegionElement();
                element.setLocation(Shapes.quad(x, 1, x + 4, 1, x + 4, 5, x, 5));
                return element;
            }, element -> element.getLocation().points[0].getX(), PredetectedRegionsUnit::getCount,
            PredetectedRegionsUnit::getPredetectedRegion, PredetectedRegionsUnit::addPredetectedRegion,
            PredetectedRegionsUnit::addPredetectedRegion, PredetectedRegionsUnit::setPredetectedRegion,
            PredetectedRegionsUnit::setPredetectedRegion, PredetectedRegionsUnit::removePredetectedRegion,
            PredetectedRegionsUnit::removeAllPredetectedRegions);

    static final Kind<TextZonesUnit, TextZone> ZONES = new Kind<>("TextZonesUnit", 0x1000, "jTextZone", true,
            x -> new TextZone(Shapes.quad(x, 1, x + 4, 1, x + 4, 5, x, 5), new int[] {x, 2}),
            zone -> zone.getLocation().points[0].getX(), TextZonesUnit::getCount, TextZonesUnit::getTextZone,
            TextZonesUnit::addTextZone, TextZonesUnit::addTextZone, TextZonesUnit::setTextZone,
            TextZonesUnit::setTextZone, TextZonesUnit::removeTextZone, TextZonesUnit::removeAllTextZones);

    static final Kind<LineSegmentsUnit, LineSegment> SEGMENTS = new Kind<>("LineSegmentsUnit", 0x800, "jLineSegment",
            false, x -> new LineSegment(new Point(x, 1), new Point(x + 9, 1)), line -> line.getStartPoint().getX(),
            LineSegmentsUnit::getCount, LineSegmentsUnit::getLineSegment, LineSegmentsUnit::addLineSegment,
            LineSegmentsUnit::addLineSegment, LineSegmentsUnit::setLineSegment, LineSegmentsUnit::setLineSegment,
            LineSegmentsUnit::removeLineSegment, LineSegmentsUnit::removeAllLineSegments);

    static final Kind<ShortLinesUnit, LineSegment> SHORT_LINES = new Kind<>("ShortLinesUnit", 0x8000000,
            "jLineSegment", false, x -> new LineSegment(new Point(x, 1), new Point(x + 3, 1)),
            line -> line.getStartPoint().getX(), ShortLinesUnit::getCount, ShortLinesUnit::getShortLine,
            ShortLinesUnit::addShortLine, ShortLinesUnit::addShortLine, ShortLinesUnit::setShortLine,
            ShortLinesUnit::setShortLine, ShortLinesUnit::removeShortLine, ShortLinesUnit::removeAllShortLines);

    static Stream<Kind<?, ?>> kinds() {
        return Stream.of(REGIONS, ZONES, SEGMENTS, SHORT_LINES);
    }

    @ParameterizedTest
    @MethodSource("kinds")
    <U extends IntermediateResultUnit, I extends AutoCloseable> void itemsAreAddedSetReadAndRemoved(Kind<U, I> kind)
            throws Exception {
        long live = UnitControl.liveUnits();
        long elements = UnitControl.liveElements();
        try (U unit = kind.make(); I three = kind.item(3); I five = kind.item(5); I seven = kind.item(7)) {
            kind.add(unit, three, null, false);
            // Not supplied, the matrix may be null: the identity is passed.
            kind.add(unit, five, Units.DOUBLE, true);
            assertEquals(2, kind.count(unit));
            assertEquals(3, kind.xAt(unit, 0));
            assertEquals(10, kind.xAt(unit, 1));

            kind.set(unit, 0, seven, null, false);
            assertEquals(7, kind.xAt(unit, 0));
            kind.set(unit, 1, three, Units.DOUBLE, true);
            assertEquals(6, kind.xAt(unit, 1));

            kind.remove(unit, 0);
            assertEquals(1, kind.count(unit));
            assertEquals(6, kind.xAt(unit, 0));
            kind.removeAll(unit);
            assertEquals(0, kind.count(unit));
        }
        assertEquals(live, UnitControl.liveUnits());
        assertEquals(elements, UnitControl.liveElements());
    }

    @ParameterizedTest
    @MethodSource("kinds")
    <U extends IntermediateResultUnit, I extends AutoCloseable> void badIndicesAndArgumentsRaise(Kind<U, I> kind)
            throws Exception {
        try (U unit = kind.make(); I item = kind.item(1)) {
            kind.add(unit, item, null, false);
            for (int index : new int[] {-1, 1}) {
                ArrayIndexOutOfBoundsException outside =
                        assertThrows(ArrayIndexOutOfBoundsException.class, () -> kind.get(unit, index));
                assertEquals("index is out of range: [0, 0]", outside.getMessage());
            }
            if (kind.removalRaises) {
                CoreException rejected = assertThrows(CoreException.class, () -> kind.remove(unit, 5));
                assertEquals(-10008, rejected.getErrorCode());
                assertEquals("The index is invalid.", rejected.getMessage());
            } else {
                kind.remove(unit, 5);
            }
            CoreException setOutside = assertThrows(CoreException.class, () -> kind.set(unit, 5, item, null, false));
            assertEquals(-10008, setOutside.getErrorCode());

            NullPointerException noItem =
                    assertThrows(NullPointerException.class, () -> kind.add(unit, null, null, false));
            assertEquals(kind.itemName + " is null", noItem.getMessage());
            assertEquals(kind.itemName + " is null",
                    assertThrows(NullPointerException.class, () -> kind.set(unit, 0, null, null, true)).getMessage());
            NullPointerException noMatrix =
                    assertThrows(NullPointerException.class, () -> kind.add(unit, item, null, true));
            assertEquals("jMatrixToOriginalImage is null", noMatrix.getMessage());
            IllegalArgumentException shortMatrix =
                    assertThrows(IllegalArgumentException.class, () -> kind.add(unit, item, new double[8], true));
            assertTrue(shortMatrix.getMessage().contains("at least 9"), shortMatrix.getMessage());
            assertEquals(1, kind.count(unit));
        }
    }

    // The kinds whose getter reads a pointer that the unit answers: null once another thread removed
    // the item between the index check and the read.
    static Stream<Kind<?, ?>> pointerKinds() {
        return Stream.of(REGIONS, SEGMENTS, SHORT_LINES);
    }

    @ParameterizedTest
    @MethodSource("pointerKinds")
    <U extends IntermediateResultUnit, I extends AutoCloseable> void anItemRemovedAsItIsReadGivesNull(Kind<U, I> kind)
            throws Exception {
        try (U unit = kind.make(); I item = kind.item(1)) {
            kind.add(unit, item, null, false);
            RemovedWhileRead seen = RemovedWhileRead.run(() -> kind.get(unit, 0), () -> {
                kind.remove(unit, 0);
                kind.add(unit, item, null, false);
            });
            assertTrue(seen.all(), seen.toString());
        }
    }

    @ParameterizedTest
    @MethodSource("kinds")
    <U extends IntermediateResultUnit, I extends AutoCloseable> void sdkCodesRaiseWhereTheyAreExamined(Kind<U, I> kind)
            throws Exception {
        long address = UnitControl.makeUnit(kind.type);
        @SuppressWarnings("unchecked")
        U unit = (U) Units.wrap(address);
        try (unit; I item = kind.item(1)) {
            kind.add(unit, item, null, false);
            UnitControl.injectUnitErrorCode(address, -10000);
            assertEquals(-10000, assertThrows(CoreException.class, () -> kind.add(unit, item, null, false))
                    .getErrorCode());
            assertEquals(-10000, assertThrows(CoreException.class, () -> kind.set(unit, 0, item, Units.DOUBLE, true))
                    .getErrorCode());
            if (kind.removalRaises) {
                assertEquals(-10000, assertThrows(CoreException.class, () -> kind.remove(unit, 0)).getErrorCode());
            } else {
                kind.remove(unit, 0);
            }
            assertEquals(1, kind.count(unit));
            kind.removeAll(unit);
            assertEquals(0, kind.count(unit));
        }
    }
}
