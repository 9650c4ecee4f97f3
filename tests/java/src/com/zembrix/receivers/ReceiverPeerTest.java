package com.zembrix.receivers;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.IntermediateResultExtraInfo;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.intermediate_results.AbstractIntermediateResultReceiver;
import com.zembrix.core.intermediate_results.IntermediateResult;
import com.zembrix.core.intermediate_results.IntermediateResultUnit;
import com.zembrix.core.intermediate_results.ObservationParameters;
import com.zembrix.pul.BufferedItemsManager;
import com.zembrix.pul.IntermediateResultManager;
import com.zembrix.pul.IntermediateResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.BarcodeUnitControl;
import com.zembrix.test.ReceiverControl;
import com.zembrix.test.UnitControl;
import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The router's receiver peer as the SDK calls it, the default-forwarding natives, the creation
 * check and the managers' natives.
 */
class ReceiverPeerTest {
    private static final String CORE = "com.zembrix.core.intermediate_results.";
    private static final String KEX = "com.zembrix.kex.intermediate_results.";
    private static final String NIO = "com.zembrix.nio.intermediate_results.";
    private static final String SUH = "com.zembrix.suh.intermediate_results.";
    // Unit types of the label recognizer and document normalizer, whose bridge libraries are absent.
    private static final long NIO_TYPE = 0x1000000L;
    private static final long SUH_TYPE = 0x100000L;

    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    /** The 31 unit callbacks: SDK callback, Java unit class, unit type (0: one the absent modules convert). */
    static Stream<Arguments> unitCallbacks() {
        return Stream.of(
                Arguments.of("OnPredetectedRegionsReceived", CORE + "PredetectedRegionsUnit", 1L << 5),
                Arguments.of("OnLocalizedBarcodesReceived", KEX + "LocalizedBarcodesUnit", 1L << 15),
                Arguments.of("OnDecodedBarcodesReceived", KEX + "DecodedBarcodesUnit", 1L << 19),
                Arguments.of("OnLocalizedTextLinesReceived", NIO + "LocalizedTextLinesUnit", 0L),
                Arguments.of("OnRecognizedTextLinesReceived", NIO + "RecognizedTextLinesUnit", 0L),
                Arguments.of("OnDetectedQuadsReceived", SUH + "DetectedQuadsUnit", 0L),
                Arguments.of("OnDeskewedImageReceived", SUH + "DeskewedImageUnit", 0L),
                Arguments.of("OnColourImageUnitReceived", CORE + "ColourImageUnit", 1L),
                Arguments.of("OnScaledColourImageUnitReceived", CORE + "ScaledColourImageUnit", 1L << 1),
                Arguments.of("OnGrayscaleImageUnitReceived", CORE + "GrayscaleImageUnit", 1L << 2),
                Arguments.of("OnTransformedGrayscaleImageUnitReceived", CORE + "TransformedGrayscaleImageUnit", 1L << 3),
                Arguments.of("OnEnhancedGrayscaleImageUnitReceived", CORE + "EnhancedGrayscaleImageUnit", 1L << 4),
                Arguments.of("OnBinaryImageUnitReceived", CORE + "BinaryImageUnit", 1L << 6),
                Arguments.of("OnTextureDetectionResultUnitReceived", CORE + "TextureDetectionResultUnit", 1L << 7),
                Arguments.of("OnTextureRemovedGrayscaleImageUnitReceived", CORE + "TextureRemovedGrayscaleImageUnit",
                        1L << 8),
                Arguments.of("OnTextureRemovedBinaryImageUnitReceived", CORE + "TextureRemovedBinaryImageUnit", 1L << 9),
                Arguments.of("OnContoursUnitReceived", CORE + "ContoursUnit", 1L << 10),
                Arguments.of("OnShortLinesUnitReceived", CORE + "ShortLinesUnit", 1L << 27),
                Arguments.of("OnLineSegmentsUnitReceived", CORE + "LineSegmentsUnit", 1L << 11),
                Arguments.of("OnTextZonesUnitReceived", CORE + "TextZonesUnit", 1L << 12),
                Arguments.of("OnTextRemovedBinaryImageUnitReceived", CORE + "TextRemovedBinaryImageUnit", 1L << 13),
                Arguments.of("OnLongLinesUnitReceived", SUH + "LongLinesUnit", 0L),
                Arguments.of("OnCornersUnitReceived", SUH + "CornersUnit", 0L),
                Arguments.of("OnCandidateQuadEdgesUnitReceived", SUH + "CandidateQuadEdgesUnit", 0L),
                Arguments.of("OnCandidateBarcodeZonesUnitReceived", KEX + "CandidateBarcodeZonesUnit", 1L << 14),
                Arguments.of("OnScaledBarcodeImageUnitReceived", KEX + "ScaledBarcodeImageUnit", 1L << 16),
                Arguments.of("OnDeformationResistedBarcodeImageUnitReceived", KEX + "DeformationResistedBarcodeImageUnit",
                        1L << 17),
                Arguments.of("OnComplementedBarcodeImageUnitReceived", KEX + "ComplementedBarcodeImageUnit", 1L << 18),
                Arguments.of("OnRawTextLinesUnitReceived", NIO + "RawTextLinesUnit", 0L),
                Arguments.of("OnLogicLinesUnitReceived", SUH + "LogicLinesUnit", 0L),
                Arguments.of("OnEnhancedImageReceived", SUH + "EnhancedImageUnit", 0L));
    }

    static long record(IntermediateResultReceiver receiver) throws ReflectiveOperationException {
        Field field = IntermediateResultReceiver.class.getDeclaredField("mInstance");
        field.setAccessible(true);
        return field.getLong(receiver);
    }

    static long nativeInfo(IntermediateResultExtraInfo info) throws ReflectiveOperationException {
        Field field = IntermediateResultExtraInfo.class.getDeclaredField("nativeInfo");
        field.setAccessible(true);
        return field.getLong(info);
    }

    static String javaMethod(String callback) {
        return Character.toLowerCase(callback.charAt(0)) + callback.substring(1);
    }

    static long makeUnit(String callback, String className, long type) {
        if (type == 0) {
            return ReceiverControl.makeForeignUnit(callback, className.startsWith(NIO) ? NIO_TYPE : SUH_TYPE);
        }
        long unit = UnitControl.makeUnit(type);
        return unit != 0 ? unit : BarcodeUnitControl.makeUnit(type);
    }

    static String defaultCall(String callback, long receiver, long argument, long info) {
        return callback + " " + receiver + " " + argument + " " + info;
    }

    @ParameterizedTest
    @MethodSource("unitCallbacks")
    void eachUnitCallbackReachesItsJavaMethodOnceOrElseTheDefault(String callback, String unitClass, long type)
            throws ReflectiveOperationException {
        long info = ReceiverControl.makeInfo("roi-x", "task-x", false, 7);
        long unit = makeUnit(callback, unitClass, type);
        try (AllCallbacks receiver = new AllCallbacks()) {
            long sdkReceiver = ReceiverControl.receiverOf(record(receiver));
            String before = ReceiverControl.lastDefault();
            assertTrue(ReceiverControl.deliver(record(receiver), callback, unit, info));
            if (type != 0) {
                assertEquals(List.of(javaMethod(callback)), receiver.methods);
                Object handed = receiver.arguments.get(0);
                assertEquals(unitClass, handed.getClass().getName());
                assertEquals(type, ((IntermediateResultUnit) handed).getType());
                IntermediateResultExtraInfo handedInfo = receiver.infos.get(0);
                assertEquals("roi-x", handedInfo.targetROIDefName);
                assertEquals("task-x", handedInfo.taskName);
                assertEquals(7, handedInfo.sectionType);
                assertEquals(0L, nativeInfo(handedInfo));
                // The Java method returned: the default did not run.
                assertEquals(before, ReceiverControl.lastDefault());
                ((IntermediateResultUnit) handed).close();
            } else {
                // The unit's module is absent: no Java call, nothing raised, the default ran.
                assertTrue(receiver.methods.isEmpty());
                assertEquals(defaultCall(callback, sdkReceiver, unit, info), ReceiverControl.lastDefault());
            }

            // A Java method that throws: reported, and the default runs.
            receiver.throwing = true;
            receiver.methods.clear();
            assertTrue(ReceiverControl.deliver(record(receiver), callback, unit, info));
            assertEquals(defaultCall(callback, sdkReceiver, unit, info), ReceiverControl.lastDefault());
            for (Object handed : receiver.arguments) {
                if (handed instanceof IntermediateResultUnit) {
                    ((IntermediateResultUnit) handed).close();
                }
            }
        } finally {
            UnitControl.releaseUnit(unit);
            ReceiverControl.freeInfo(info);
        }
    }

    @Test
    void resultCallbacksHandALentResultAndTheBaseCallbacksRunTheDefaults() throws ReflectiveOperationException {
        long info = ReceiverControl.makeInfo("roi", "task", true, 2);
        long unit = UnitControl.makeUnit(1L);
        long result = UnitControl.makeIntermediateResult(new long[] {unit});
        try (AllCallbacks receiver = new AllCallbacks()) {
            long sdkReceiver = ReceiverControl.receiverOf(record(receiver));
            for (String callback : List.of("OnTaskResultsReceived", "OnTargetROIResultsReceived")) {
                receiver.methods.clear();
                receiver.arguments.clear();
                assertTrue(ReceiverControl.deliver(record(receiver), callback, result, info));
                assertEquals(List.of(javaMethod(callback)), receiver.methods);
                IntermediateResult handed = assertInstanceOf(IntermediateResult.class, receiver.arguments.get(0));
                assertThrows(NullPointerException.class, handed::getCount);
            }
            // Never forwarded to Java: the SDK's own implementations run.
            receiver.methods.clear();
            assertTrue(ReceiverControl.deliver(record(receiver), "OnUnitResultReceived", unit, info));
            assertEquals(defaultCall("OnUnitResultReceived", sdkReceiver, unit, info), ReceiverControl.lastDefault());
            assertTrue(ReceiverControl.deliver(record(receiver), "OnTaskResultsReceivedInner", result, info));
            assertEquals(defaultCall("OnTaskResultsReceivedInner", sdkReceiver, result, info),
                    ReceiverControl.lastDefault());
            assertTrue(receiver.methods.isEmpty());
        } finally {
            UnitControl.freeIntermediateResult(result);
            UnitControl.releaseUnit(unit);
            ReceiverControl.freeInfo(info);
        }
    }

    static Method forwarding(String callback, Class<?> argument) throws NoSuchMethodException {
        Method method = IntermediateResultReceiver.class.getDeclaredMethod("native" + callback, long.class, argument,
                IntermediateResultExtraInfo.class);
        method.setAccessible(true);
        return method;
    }

    static Object unitObject(String unitClass, long unit) throws ReflectiveOperationException {
        var constructor = Class.forName(unitClass).getDeclaredConstructor(long.class);
        constructor.setAccessible(true);
        return constructor.newInstance(unit);
    }

    static Object invoke(Method method, Object... arguments) throws Throwable {
        try {
            return method.invoke(null, arguments);
        } catch (InvocationTargetException e) {
            throw e.getCause();
        }
    }

    @ParameterizedTest
    @MethodSource("unitCallbacks")
    void theForwardingNativesRunTheSdkDefaultWithTheirArguments(String callback, String unitClass, long type)
            throws Throwable {
        long unit = makeUnit(callback, unitClass, type);
        long info = ReceiverControl.makeInfo("roi", "task", false, 1);
        Method method = forwarding(callback, Class.forName(unitClass));
        Object jUnit = unitObject(unitClass, unit);
        try (AllCallbacks receiver = new AllCallbacks()) {
            long sdkReceiver = ReceiverControl.receiverOf(record(receiver));
            // An info lent by a callback reaches the default as it is.
            Method create = IntermediateResultExtraInfo.class.getDeclaredMethod("createFromIntermediateResultExtraInfo",
                    long.class);
            create.setAccessible(true);
            IntermediateResultExtraInfo lent = (IntermediateResultExtraInfo) create.invoke(null, info);
            invoke(method, record(receiver), jUnit, lent);
            assertEquals(defaultCall(callback, sdkReceiver, unit, info), ReceiverControl.lastDefault());
            // One made in Java reaches it as a copy; a null one as null.
            invoke(method, record(receiver), jUnit, new IntermediateResultExtraInfo());
            assertTrue(ReceiverControl.lastDefault().startsWith(callback + " " + sdkReceiver + " " + unit + " "));
            assertNotEquals(defaultCall(callback, sdkReceiver, unit, 0), ReceiverControl.lastDefault());
            invoke(method, record(receiver), jUnit, null);
            assertEquals(defaultCall(callback, sdkReceiver, unit, 0), ReceiverControl.lastDefault());
            NullPointerException raised =
                    assertThrows(NullPointerException.class, () -> invoke(method, 0L, jUnit, lent));
            assertEquals("instance is null", raised.getMessage());
            // A Java unit over a native unit of another type is refused.
            long other = makeUnit("OnContoursUnitReceived", CORE + "ContoursUnit", 1L << 10);
            Object otherUnit = unitObject(unitClass, other);
            try {
                if (!callback.equals("OnContoursUnitReceived")) {
                    assertThrows(IllegalArgumentException.class, () -> invoke(method, record(receiver), otherUnit, lent));
                }
            } finally {
                ((IntermediateResultUnit) otherUnit).close();
                UnitControl.releaseUnit(other);
            }
            assertTrue(receiver.methods.isEmpty());
        } finally {
            ((IntermediateResultUnit) jUnit).close();
            UnitControl.releaseUnit(unit);
            ReceiverControl.freeInfo(info);
        }
    }

    @Test
    void onlyReceiversOfTheRoutersClassGetRouterPeers() throws Throwable {
        Method create = IntermediateResultReceiver.class.getDeclaredMethod("nativeCreateInstance", Object.class);
        create.setAccessible(true);
        NullPointerException raised = assertThrows(NullPointerException.class, () -> invoke(create, (Object) null));
        assertEquals("thiz is null", raised.getMessage());
        // A receiver of the core's class only, and an object of no receiver class: no peer.
        try (AbstractIntermediateResultReceiver coreOnly = new AbstractIntermediateResultReceiver() { }) {
            assertTrue(coreOnly.isClosed());
            assertEquals(0L, invoke(create, coreOnly));
        }
        assertEquals(0L, invoke(create, "not a receiver"));
        try (AllCallbacks receiver = new AllCallbacks()) {
            assertNotEquals(0L, record(receiver));
            assertTrue(!receiver.isClosed());
        }
        Method parameters = IntermediateResultReceiver.class.getDeclaredMethod("nativeGetObservationParameters",
                long.class);
        parameters.setAccessible(true);
        raised = assertThrows(NullPointerException.class, () -> invoke(parameters, 0L));
        assertEquals("instance is null", raised.getMessage());
    }

    @Test
    void observationParametersGoWithTheirReceiver() {
        AllCallbacks receiver = new AllCallbacks();
        ObservationParameters parameters = receiver.getObservationParameters();
        parameters.addObservedTask("task-Default");
        assertTrue(parameters.isTaskObserved("task-Default"));
        receiver.close();
        // The receiver's native parameters are gone with it; the borrowed ones never reach them.
        NullPointerException raised = assertThrows(NullPointerException.class,
                () -> parameters.isTaskObserved("task-Default"));
        assertEquals("instance is null", raised.getMessage());
        assertThrows(NullPointerException.class, () -> parameters.setObservedResultUnitTypes(1));
    }

    @Test
    void aReceiverWithoutAPeerIsRefusedByTheManager() throws Throwable {
        try (OrvantaRouter router = new OrvantaRouter(); AllCallbacks receiver = new AllCallbacks()) {
            IntermediateResultManager manager = router.getIntermediateResultManager();
            Field instance = IntermediateResultManager.class.getDeclaredField("mInstance");
            instance.setAccessible(true);
            Method add = IntermediateResultManager.class.getDeclaredMethod("nativeAddResultReceiver", long.class,
                    IntermediateResultReceiver.class);
            add.setAccessible(true);
            Field peer = IntermediateResultReceiver.class.getDeclaredField("mInstance");
            peer.setAccessible(true);
            long kept = peer.getLong(receiver);
            peer.setLong(receiver, 0);
            try {
                InvocationTargetException thrown = assertThrows(InvocationTargetException.class,
                        () -> add.invoke(manager, instance.getLong(manager), receiver));
                assertEquals("IntermediateResultReceiver instance is null", thrown.getCause().getMessage());
                thrown = assertThrows(InvocationTargetException.class,
                        () -> add.invoke(manager, instance.getLong(manager), (Object) null));
                assertEquals("jreceiver is null", thrown.getCause().getMessage());
                thrown = assertThrows(InvocationTargetException.class, () -> add.invoke(manager, 0L, receiver));
                assertEquals("instance is null", thrown.getCause().getMessage());
            } finally {
                peer.setLong(receiver, kept);
            }
        }
    }

    @Test
    void managersOfOneRouter() throws ReflectiveOperationException {
        BufferedItemsManager first;
        try (OrvantaRouter router = new OrvantaRouter()) {
            IntermediateResultManager one = router.getIntermediateResultManager();
            IntermediateResultManager two = router.getIntermediateResultManager();
            assertNotSame(one, two);
            assertEquals(one.toString(), two.toString());

            first = router.getBufferedItemsManager();
            assertSame(first, router.getBufferedItemsManager());
            assertEquals(30, first.getMaxBufferedItems());
            first.setMaxBufferedItems(12);
            assertEquals(12, router.getBufferedItemsManager().getMaxBufferedItems());
            // The label recognizer's bridge library is absent here.
            UnsatisfiedLinkError missing = assertThrows(UnsatisfiedLinkError.class, first::getBufferedCharacterItemSet);
            assertEquals("MakeJBufferedCharacterItemSet not found", missing.getMessage());

            // Once the bridge forgets it, the next request makes a new object.
            Method destroy = BufferedItemsManager.class.getDeclaredMethod("destroy");
            destroy.setAccessible(true);
            destroy.invoke(first);
            BufferedItemsManager again = router.getBufferedItemsManager();
            assertNotSame(first, again);
            assertEquals(12, again.getMaxBufferedItems());
        }
        // The router is gone: its manager raises, and a new router has a new one.
        assertThrows(NullPointerException.class, first::getMaxBufferedItems);
        try (OrvantaRouter router = new OrvantaRouter()) {
            assertNotSame(first, router.getBufferedItemsManager());
            assertEquals(30, router.getBufferedItemsManager().getMaxBufferedItems());
        }
    }
}
