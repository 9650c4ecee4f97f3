package com.zembrix.core.basic_structures;

/**
 * Owns the native peer through which the SDK tells a Java listener; a subclass makes the peer and
 * passes each callback on to {@link #listener}. For the SDK's own Java classes; applications do not
 * use it. Safe to share between threads, as every {@link NativeObject}.
 *
 * @param <L> the listener interface
 */
public abstract class ListenerWrapper<L> extends NativeObject {
    /** The listener that each callback is passed on to. */
    protected final L listener;

    /**
     * A wrapper of the listener; the subclass's constructor makes the peer.
     *
     * @param listener the listener
     */
    protected ListenerWrapper(L listener) {
        this.listener = listener;
    }

    /**
     * The address of the native peer, for the bridge.
     *
     * @return the address; 0 once closed
     */
    public final long instance() {
        long h = acquire();
        try {
            return h;
        } finally {
            release();
        }
    }
}
