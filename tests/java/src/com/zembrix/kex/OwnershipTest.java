package com.zembrix.kex;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.RouterControl;
import com.zembrix.test.StandInControl;
import com.zembrix.test.Waits;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.Consumer;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Java objects that own or count native ones: closing races calls on other threads, wrappers from
 * before a module release, and objects that Java forgets without closing.
 */
class OwnershipTest {
    private static byte[] qrPng;

    private OrvantaRouter router;
    private long[] before;

    @BeforeAll
    static void encode() throws IOException {
        qrPng = BarcodeCaptureTest.png(BarcodeControl.encodeText(BarcodeReadingTest.QR_CODE, "owned"));
    }

    @BeforeEach
    void createRouter() throws InterruptedException {
        router = new OrvantaRouter();
        // The counts once the garbage collector has let go of what earlier tests forgot.
        before = Waits.quiet(OwnershipTest::live);
    }

    @AfterEach
    void nothingIsLeftAlive() throws InterruptedException {
        router.close();
        awaitLive(before);
    }

    private static long[] live() {
        return new long[] {RouterControl.liveCapturedResults(), BarcodeControl.liveItems(),
                BarcodeControl.liveResults(), StandInControl.liveItems()};
    }

    private static void awaitLive(long[] expected) throws InterruptedException {
        Waits.collectUntil(() -> Arrays.equals(expected, live()));
        assertArrayEquals(expected, live(), "live results, barcode items, decoded results, core items");
    }

    /** One kind of object whose use on one thread races its close on another. */
    private static final class Race<T extends AutoCloseable> {
        final String name;
        final Function<OwnershipTest, T> make;
        final Consumer<T> use;

        Race(String name, Function<OwnershipTest, T> make, Consumer<T> use) {
            this.name = name;
            this.make = make;
            this.use = use;
        }

        @Override
        public String toString() {
            return name;
        }
    }

    static Stream<Arguments> races() {
        return Stream.of(
                Arguments.of(new Race<OrvantaRouter>("router: capture against close", test -> new OrvantaRouter(),
                        router -> close(router.capture(qrPng)))),
                Arguments.of(new Race<CapturedResult>("result: getItem against close",
                        test -> test.router.capture(qrPng), result -> close(result.getItem(0)))),
                Arguments.of(new Race<BarcodeResultItem>("item: getText against close",
                        test -> firstBarcode(test.router),
                        item -> assertEquals("owned", item.getText()))),
                Arguments.of(new Race<DecodedBarcodesResult>("decoded result: getItems against close",
                        test -> decoded(test.router), result -> close(result.getItems()))));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("races")
    <T extends AutoCloseable> void closeOnAnotherThreadNeverFreesUnderARunningCall(Race<T> race) throws Exception {
        for (int round = 0; round < 200; round++) {
            T object = race.make.apply(this);
            CountDownLatch start = new CountDownLatch(2);
            AtomicReference<Throwable> failure = new AtomicReference<>();
            Thread user = new Thread(() -> {
                start.countDown();
                try {
                    for (int i = 0; i < 1000; i++) {
                        race.use.accept(object);
                    }
                } catch (NullPointerException e) {
                    // The close came first: the call saw a closed object.
                    if (e.getMessage() == null || !e.getMessage().endsWith("is null")) {
                        failure.set(e);
                    }
                } catch (Throwable e) {
                    failure.set(e);
                }
            });
            user.start();
            start.countDown();
            start.await();
            if (round % 2 == 0) {
                Thread.onSpinWait();
            }
            object.close();
            user.join();
            if (failure.get() != null) {
                throw new AssertionError(race + ", round " + round, failure.get());
            }
            object.close();
        }
    }

    @Test
    void wrappersFromBeforeAModuleReleaseStayInert() {
        CapturedResult stale = router.capture(qrPng);
        CapturedResultItem staleItem = stale.getItem(0);
        DecodedBarcodesResult staleDecoded = stale.getDecodedBarcodesResult();
        com.zembrix.pul.NativeLoader.moduleRelease();
        com.zembrix.core.basic_structures.NativeLoader.moduleRelease();
        NativeLoader.moduleRelease();

        try (CapturedResult fresh = router.capture(qrPng);
                CapturedResultItem freshItem = fresh.getItem(0);
                DecodedBarcodesResult freshDecoded = fresh.getDecodedBarcodesResult()) {
            long address = RouterControl.address(fresh);
            assertEquals(1, RouterControl.referenceCount(address));
            // A stale wrapper gives nothing back, even when the allocator reused its address.
            stale.close();
            staleItem.close();
            staleDecoded.close();
            assertEquals(1, RouterControl.referenceCount(address));
            assertEquals(0, fresh.getErrorCode());
            assertEquals("owned", ((BarcodeResultItem) freshItem).getText());
            assertEquals(1, freshDecoded.getItemsCount());
        }

        CapturedResult unused = router.capture(qrPng);
        CapturedResultItem unusedItem = unused.getItem(0);
        com.zembrix.pul.NativeLoader.moduleRelease();
        com.zembrix.core.basic_structures.NativeLoader.moduleRelease();
        assertThrows(NullPointerException.class, unused::getErrorCode);
        assertThrows(NullPointerException.class, unusedItem::getType);
        try (CapturedResult fresh = router.capture(qrPng)) {
            // Handed to a native, a stale item reads as a closed one: no item at all.
            assertThrows(RuntimeException.class, () -> fresh.addItem(unusedItem));
            assertEquals(1, fresh.getItemsCount());
        }
        unused.close();
        unusedItem.close();
    }

    @Test
    void objectsJavaForgetsAreGivenBackByTheGarbageCollector() throws InterruptedException {
        for (int i = 0; i < 200; i++) {
            CapturedResult result = router.capture(qrPng);
            // The usual loop that never closes what it gets.
            for (CapturedResultItem item : result.getItems()) {
                assertNotEquals(0, item.getType());
            }
            DecodedBarcodesResult decoded = result.getDecodedBarcodesResult();
            assertEquals(1, decoded.getItems().length);
        }
        assertTrue(RouterControl.liveCapturedResults() >= before[0] + 200);
        awaitLive(before);
    }

    @Test
    void aPointAsAProgramsFirstLineLoadsTheBridge() throws Exception {
        Path launcher = Path.of(System.getProperty("java.home"), "bin", "java");
        String classPath = location(Point.class) + java.io.File.pathSeparator + location(FirstLine.class);
        Process process = new ProcessBuilder(launcher.toString(), "-Xcheck:jni",
                "-Dcom.zembrix.jni.library=" + System.getProperty("com.zembrix.jni.library"),
                "-cp", classPath, FirstLine.class.getName())
                .redirectErrorStream(true).start();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(process.waitFor(60, TimeUnit.SECONDS), output);
        assertEquals(0, process.exitValue(), output);
        assertEquals("1 2", output.strip());
    }

    /** A program whose first line makes a point. */
    public static final class FirstLine {
        public static void main(String[] args) {
            try (Point point = new Point(1, 2)) {
                System.out.println(point.getX() + " " + point.getY());
            }
        }
    }

    private static String location(Class<?> type) throws Exception {
        return Path.of(type.getProtectionDomain().getCodeSource().getLocation().toURI()).toString();
    }

    private static BarcodeResultItem firstBarcode(OrvantaRouter router) {
        try (CapturedResult result = router.capture(qrPng)) {
            return (BarcodeResultItem) result.getItem(0);
        }
    }

    private static DecodedBarcodesResult decoded(OrvantaRouter router) {
        try (CapturedResult result = router.capture(qrPng)) {
            return result.getDecodedBarcodesResult();
        }
    }

    private static void close(AutoCloseable... objects) {
        for (AutoCloseable object : objects) {
            try {
                object.close();
            } catch (Exception e) {
                throw new AssertionError(e);
            }
        }
    }
}
