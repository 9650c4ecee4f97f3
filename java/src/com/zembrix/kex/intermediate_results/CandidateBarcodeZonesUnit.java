package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit listing the zones that may hold a barcode. Safe to use from several threads. */
public final class CandidateBarcodeZonesUnit extends IntermediateResultUnit {
    CandidateBarcodeZonesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * The number of zones.
     *
     * @return the count
     */
    public long getCount() {
        long h = acquire();
        try {
            return nativeGetCount(h);
        } finally {
            release();
        }
    }

    /**
     * A copy of the zone at {@code index}, to close.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @return the new zone
     * @throws ArrayIndexOutOfBoundsException when the index is out of range
     */
    public CandidateBarcodeZone getCandidateBarcodeZone(int index) {
        long h = acquire();
        try {
            return nativeGetCandidateBarcodeZone(h, index);
        } finally {
            release();
        }
    }

    /** Removes every zone. */
    public void removeAllCandidateBarcodeZones() {
        long h = acquire();
        try {
            nativeRemoveAllCandidateBarcodeZones(h);
        } finally {
            release();
        }
    }

    /**
     * Removes the zone at {@code index}.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @throws com.zembrix.kex.BarcodeReaderException when the SDK refuses the index
     */
    public void removeCandidateBarcodeZone(int index) {
        long h = acquire();
        try {
            nativeRemoveCandidateBarcodeZone(h, index);
        } finally {
            release();
        }
    }

    /**
     * Adds a copy of the zone, whose coordinates are those of the unit's original image.
     *
     * @param zone the zone; the caller keeps it
     * @throws NullPointerException when it is null or closed
     */
    public void addCandidateBarcodeZone(CandidateBarcodeZone zone) {
        add(zone, null, false);
    }

    /**
     * Adds a copy of the zone, mapped into the original image by {@code matrixToOriginalImage}.
     *
     * @param zone the zone; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the zone or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     */
    public void addCandidateBarcodeZone(CandidateBarcodeZone zone, double[] matrixToOriginalImage) {
        add(zone, matrixToOriginalImage, true);
    }

    /**
     * Replaces the zone at {@code index} with a copy of this one, whose coordinates are those of
     * the unit's original image.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @param zone the zone; the caller keeps it
     * @throws NullPointerException when it is null or closed
     * @throws com.zembrix.kex.BarcodeReaderException when the SDK refuses the index
     */
    public void setCandidateBarcodeZone(int index, CandidateBarcodeZone zone) {
        set(index, zone, null, false);
    }

    /**
     * As {@link #setCandidateBarcodeZone(int, CandidateBarcodeZone)}, mapped into the original
     * image by {@code matrixToOriginalImage}.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @param zone the zone; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the zone or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     * @throws com.zembrix.kex.BarcodeReaderException when the SDK refuses the index
     */
    public void setCandidateBarcodeZone(int index, CandidateBarcodeZone zone, double[] matrixToOriginalImage) {
        set(index, zone, matrixToOriginalImage, true);
    }

    private void add(CandidateBarcodeZone zone, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        acquire(zone);
        try {
            nativeAddCandidateBarcodeZone(h, zone, matrix, hasMatrix);
        } finally {
            release(zone);
            release();
        }
    }

    private void set(int index, CandidateBarcodeZone zone, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        acquire(zone);
        try {
            nativeSetCandidateBarcodeZone(h, index, zone, matrix, hasMatrix);
        } finally {
            release(zone);
            release();
        }
    }

    @Override
    public CandidateBarcodeZonesUnit clone() {
        return cloneAs(CandidateBarcodeZonesUnit::new);
    }

    static native long nativeGetCount(long nativeResultUnit);

    static native CandidateBarcodeZone nativeGetCandidateBarcodeZone(long nativeResultUnit, int index);

    static native void nativeRemoveAllCandidateBarcodeZones(long nativeResultUnit);

    static native void nativeRemoveCandidateBarcodeZone(long nativeResultUnit, int index);

    static native void nativeAddCandidateBarcodeZone(long nativeResultUnit, CandidateBarcodeZone zone, double[] matrix,
            boolean hasMatrix);

    static native void nativeSetCandidateBarcodeZone(long nativeResultUnit, int index, CandidateBarcodeZone zone,
            double[] matrix, boolean hasMatrix);
}
