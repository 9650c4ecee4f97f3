package com.zembrix.core.basic_structures;

/**
 * A closed list of points, held in native memory that this object owns.
 */
public class Contour {
    /** Address of the native contour that this object owns; 0 when it has none. */
    long nativeValue;

    /**
     * Makes this object's own copy of the native contour at {@code nativeValue}, which the caller
     * keeps. The address need only be valid while the constructor runs.
     *
     * @throws UnsupportedOperationException always: the native contour operations are not
     *     available, so no copy can be made
     */
    Contour(long nativeValue) {
        throw new UnsupportedOperationException("Contour: the native contour operations are not available");
    }
}
