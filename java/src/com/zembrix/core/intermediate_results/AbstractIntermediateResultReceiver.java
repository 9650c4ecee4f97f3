package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;

/**
 * The base of the receivers of intermediate results. The module whose receiver class a subclass
 * belongs to makes its native peer; this class only asks the core, which never makes one, and owns
 * the peer when it did.
 */
public abstract class AbstractIntermediateResultReceiver extends NativeObject {
    protected AbstractIntermediateResultReceiver() {
        NativeLibrary.load();
        long instance = nativeCreateInstance(this);
        if (instance != 0) {
            own(instance, AbstractIntermediateResultReceiver::nativeDestroyInstance, null);
        }
    }

    static native long nativeCreateInstance(Object thiz);

    static native void nativeDestroyInstance(long instance);
}
