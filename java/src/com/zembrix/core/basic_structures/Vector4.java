package com.zembrix.core.basic_structures;

import java.util.Arrays;

/**
 * Four integers, compared by value. The array is a plain field: not safe to change while another
 * thread reads it.
 */
public final class Vector4 {
    /** The four values, in order; always of length 4. */
    public final int[] value;

    /**
     * The four values, in order.
     *
     * @param v0 the first value
     * @param v1 the second value
     * @param v2 the third value
     * @param v3 the fourth value
     */
    public Vector4(int v0, int v1, int v2, int v3) {
        value = new int[] {v0, v1, v2, v3};
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof Vector4 && Arrays.equals(value, ((Vector4) other).value);
    }

    @Override
    public int hashCode() {
        return Arrays.hashCode(value);
    }

    @Override
    public String toString() {
        return "Vector4" + Arrays.toString(value);
    }
}
