package com.zembrix.core.basic_structures;

/**
 * Owns the native peer through which the SDK tells a Java listener; a subclass makes the peer and
 * passes each callback on to {@link #listener}. For the SDK's own Java classes; applications do not
 * use it.
 */
public abstract class ListenerWrapper<L> extends NativeObject {
    protected final L listener;

    protected ListenerWrapper(L listener) {
        this.listener = listener;
    }

    /** The address of the native peer, for the bridge; 0 once closed. */
    public final long instance() {
        long h = acquire();
        try {
            return h;
        } finally {
            release();
        }
    }
}
