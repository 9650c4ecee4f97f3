package com.zembrix.core.intermediate_results;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.CoreException;
import com.zembrix.core.basic_structures.LineSegment;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.test.Shapes;
import com.zembrix.test.UnitControl;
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

    /** One list unit class: its natives behind one face, with items placed at a given x. */
    abstract static class Kind<U extends IntermediateResultUnit, I extends AutoCloseable> {
        final String name;
        final long type;
        final String itemName;
        final boolean removalRaises;

        Kind(String name, long type, String itemName, boolean removalRaises) {
            this.name = name;
            this.type = type;
            this.itemName = itemName;
            this.removalRaises = removalRaises;
        }

        abstract I item(int x);

        abstract int x(I item);

        abstract int count(U unit);

        abstract I get(U unit, int index);

        abstract void add(U unit, I item, double[] matrix, boolean hasMatrix);

        abstract void set(U unit, int index, I item, double[] matrix, boolean hasMatrix);

        abstract void remove(U unit, int index);

        abstract void removeAll(U unit);

        @SuppressWarnings("unchecked")
        U make() {
            return (U) Units.wrap(UnitControl.makeUnit(type));
        }

        int xAt(U unit, int index) throws Exception {
            try (I item = get(unit, index)) {
                return x(item);
            }
        }

        @Override
        public String toString() {
            return name;
        }
    }

    static final Kind<PredetectedRegionsUnit, PredetectedRegionElement> REGIONS =
            new Kind<>("PredetectedRegionsUnit", 0x20, "jElement", true) {
                PredetectedRegionElement item(int x) {
                    PredetectedRegionElement element = new PredetectedRegionElement();
                    element.setLocation(Shapes.quad(x, 1, x + 4, 1, x + 4, 5, x, 5));
                    return element;
                }

                int x(PredetectedRegionElement item) {
                    return item.getLocation().points[0].getX();
                }

                int count(PredetectedRegionsUnit unit) {
                    return unit.getCount();
                }

                PredetectedRegionElement get(PredetectedRegionsUnit unit, int index) {
                    return unit.getPredetectedRegion(index);
                }

                void add(PredetectedRegionsUnit unit, PredetectedRegionElement item, double[] matrix, boolean has) {
                    if (has) {
                        unit.addPredetectedRegion(item, matrix);
                    } else {
                        unit.addPredetectedRegion(item);
                    }
                }

                void set(PredetectedRegionsUnit unit, int index, PredetectedRegionElement item, double[] matrix,
                        boolean has) {
                    if (has) {
                        unit.setPredetectedRegion(index, item, matrix);
                    } else {
                        unit.setPredetectedRegion(index, item);
                    }
                }

                void remove(PredetectedRegionsUnit unit, int index) {
                    unit.removePredetectedRegion(index);
                }

                void removeAll(PredetectedRegionsUnit unit) {
                    unit.removeAllPredetectedRegions();
                }
            };

    static final Kind<TextZonesUnit, TextZone> ZONES = new Kind<>("TextZonesUnit", 0x1000, "jTextZone", true) {
        TextZone item(int x) {
            return new TextZone(Shapes.quad(x, 1, x + 4, 1, x + 4, 5, x, 5), new int[] {x, 2});
        }

        int x(TextZone item) {
            return item.getLocation().points[0].getX();
        }

        int count(TextZonesUnit unit) {
            return unit.getCount();
        }

        TextZone get(TextZonesUnit unit, int index) {
            return unit.getTextZone(index);
        }

        void add(TextZonesUnit unit, TextZone item, double[] matrix, boolean has) {
            if (has) {
                unit.addTextZone(item, matrix);
            } else {
                unit.addTextZone(item);
            }
        }

        void set(TextZonesUnit unit, int index, TextZone item, double[] matrix, boolean has) {
            if (has) {
                unit.setTextZone(index, item, matrix);
            } else {
                unit.setTextZone(index, item);
            }
        }

        void remove(TextZonesUnit unit, int index) {
            unit.removeTextZone(index);
        }

        void removeAll(TextZonesUnit unit) {
            unit.removeAllTextZones();
        }
    };

    static final Kind<LineSegmentsUnit, LineSegment> SEGMENTS =
            new Kind<>("LineSegmentsUnit", 0x800, "jLineSegment", false) {
                LineSegment item(int x) {
                    return new LineSegment(new Point(x, 1), new Point(x + 9, 1));
                }

                int x(LineSegment item) {
                    return item.getStartPoint().getX();
                }

                int count(LineSegmentsUnit unit) {
                    return unit.getCount();
                }

                LineSegment get(LineSegmentsUnit unit, int index) {
                    return unit.getLineSegment(index);
                }

                void add(LineSegmentsUnit unit, LineSegment item, double[] matrix, boolean has) {
                    if (has) {
                        unit.addLineSegment(item, matrix);
                    } else {
                        unit.addLineSegment(item);
                    }
                }

                void set(LineSegmentsUnit unit, int index, LineSegment item, double[] matrix, boolean has) {
                    if (has) {
                        unit.setLineSegment(index, item, matrix);
                    } else {
                        unit.setLineSegment(index, item);
                    }
                }

                void remove(LineSegmentsUnit unit, int index) {
                    unit.removeLineSegment(index);
                }

                void removeAll(LineSegmentsUnit unit) {
                    unit.removeAllLineSegments();
                }
            };

    static final Kind<ShortLinesUnit, LineSegment> SHORT_LINES =
            new Kind<>("ShortLinesUnit", 0x8000000, "jLineSegment", false) {
                LineSegment item(int x) {
                    return new LineSegment(new Point(x, 1), new Point(x + 3, 1));
                }

                int x(LineSegment item) {
                    return item.getStartPoint().getX();
                }

                int count(ShortLinesUnit unit) {
                    return unit.getCount();
                }

                LineSegment get(ShortLinesUnit unit, int index) {
                    return unit.getShortLine(index);
                }

                void add(ShortLinesUnit unit, LineSegment item, double[] matrix, boolean has) {
                    if (has) {
                        unit.addShortLine(item, matrix);
                    } else {
                        unit.addShortLine(item);
                    }
                }

                void set(ShortLinesUnit unit, int index, LineSegment item, double[] matrix, boolean has) {
                    if (has) {
                        unit.setShortLine(index, item, matrix);
                    } else {
                        unit.setShortLine(index, item);
                    }
                }

                void remove(ShortLinesUnit unit, int index) {
                    unit.removeShortLine(index);
                }

                void removeAll(ShortLinesUnit unit) {
                    unit.removeAllShortLines();
                }
            };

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
