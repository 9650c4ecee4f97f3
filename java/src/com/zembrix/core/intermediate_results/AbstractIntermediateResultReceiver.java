package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;

/**
 * The base of the receivers of intermediate results; applications extend
 * {@link com.zembrix.pul.IntermediateResultReceiver}. The module whose receiver class a subclass
 * belongs to makes its native peer; this class only asks the core, which never makes one, and owns
 * the peer when it did.
 */
public abstract class AbstractIntermediateResultReceiver extends NativeObject {
    /** Asks the core for a native peer of this receiver; the core makes none. */
    protected AbstractIntermediateResultReceiver() {
        NativeLibrary.load();
        own(() -> nativeCreateInstance(this), AbstractIntermediateResultReceiver::nativeDestroyInstance, null);
    }

    /**
     * Ties parameters that the bridge made for this receiver to it, so that they raise
     * {@link NullPointerException} once it is closed.
     *
     * @param parameters the receiver's parameters, or null
     * @return {@code parameters}
     */
    protected final ObservationParameters lendParameters(ObservationParameters parameters) {
        if (parameters != null) {
            parameters.lentBy(this);
        }
        return parameters;
    }

    // Guards a call on parameters lent by this receiver.
    long enter() {
        return acquire();
    }

    void leave() {
        release();
    }

    static native long nativeCreateInstance(Object thiz);

    static native void nativeDestroyInstance(long instance);
}
