package com.zembrix.core.intermediate_results;

/**
 * A zone of text: a quadrilateral with the indices of its character contours, held in native
 * memory that this object owns.
 */
public class TextZone {
    /** Address of the native zone that this object owns; 0 when it has none. */
    long mInstance;

    /**
     * Makes this object's own copy of the native zone at {@code instance}, which the caller keeps.
     * The address need only be valid while the constructor runs.
     *
     * @throws UnsupportedOperationException always: the native text zone operations are not
     *     available, so no copy can be made
     */
    TextZone(long instance) {
        throw new UnsupportedOperationException("TextZone: the native text zone operations are not available");
    }
}
