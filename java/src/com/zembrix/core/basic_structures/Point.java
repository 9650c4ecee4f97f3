package com.zembrix.core.basic_structures;

/**
 * A point with integer coordinates, held in native memory that this object owns.
 */
public class Point {
    /** Address of the native point that this object owns; 0 when it has none. */
    long nativeValue;

    /**
     * Makes this object's own copy of the native point at {@code nativeValue}, which the caller
     * keeps. The address need only be valid while the constructor runs.
     *
     * @throws UnsupportedOperationException always: the native point operations are not
     *     available, so no copy can be made
     */
    Point(long nativeValue) {
        throw new UnsupportedOperationException("Point: the native point operations are not available");
    }
}
