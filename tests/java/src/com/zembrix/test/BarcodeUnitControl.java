package com.zembrix.test;

/**
 * The stand-in barcode library's units and values through the control library: empty units, the
 * units of the barcode reading of an image, and live values.
 * The core's probes in {@link UnitControl} (reference counts, live units and elements, injected
 * codes) reach these units and elements too. Addresses are raw native pointers; each test gives
 * back what it made.
 */
public final class BarcodeUnitControl {
    static {
        StandInControl.load();
    }

    private BarcodeUnitControl() {
    }

    /** A new empty unit of one of the barcode reader's types, one reference for the caller; 0 for another type. */
    public static native long makeUnit(long type);

    /**
     * The units that the barcode reading makes of the image, decoded by the stand-in, as an
     * intermediate result to free with {@link UnitControl#freeIntermediateResult}.
     */
    public static native long produceUnits(byte[] pixels, int width, int height, int stride, int format);

    public static native long liveCandidateZones();

    public static native long liveDeformationResistedBarcodes();
}
