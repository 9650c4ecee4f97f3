package com.zembrix.pul;

import java.lang.ref.WeakReference;

/**
 * The router's manager of the items that label recognition buffers across frames. A router has
 * one, the same object at every request until the router is closed; every use raises
 * {@link NullPointerException} after that. Safe to share between threads.
 */
public final class BufferedItemsManager {
    // Address of the router's native manager, set by the bridge right after construction.
    private long mInstance;
    // The owning router, held weakly: the bridge keeps this object for as long as the router lives,
    // so a strong reference would keep a forgotten router alive.
    private volatile WeakReference<OrvantaRouter> router = new WeakReference<>(null);

    BufferedItemsManager() {
    }

    void attach(OrvantaRouter owner) {
        router = new WeakReference<>(owner);
    }

    /**
     * At most this many items are buffered.
     *
     * @param count the count; a negative one changes nothing
     */
    public void setMaxBufferedItems(int count) {
        OrvantaRouter owner = router.get();
        long h = owner == null ? 0 : owner.enter();
        try {
            nativeSetMaxBufferedItems(h == 0 ? 0 : mInstance, count);
        } finally {
            if (owner != null) {
                owner.leave();
            }
        }
    }

    /**
     * At most this many items are buffered.
     *
     * @return the count, 30 until set
     */
    public int getMaxBufferedItems() {
        OrvantaRouter owner = router.get();
        long h = owner == null ? 0 : owner.enter();
        try {
            return nativeGetMaxBufferedItems(h == 0 ? 0 : mInstance);
        } finally {
            if (owner != null) {
                owner.leave();
            }
        }
    }

    /**
     * The buffered character items, as the label recognizer module's Java object, or null.
     *
     * @return the items, or null
     * @throws UnsatisfiedLinkError when the label recognizer module's bridge library is absent
     */
    public Object getBufferedCharacterItemSet() {
        OrvantaRouter owner = router.get();
        long h = owner == null ? 0 : owner.enter();
        try {
            return nativeGetBufferedCharacterItemSet(h == 0 ? 0 : mInstance);
        } finally {
            if (owner != null) {
                owner.leave();
            }
        }
    }

    // Called by the router, inside its guard, before its native router goes: the bridge forgets
    // this object, and the next request of a router makes a new one.
    void destroy() {
        nativeDestroyInstance(mInstance);
    }

    @Override
    public String toString() {
        return "BufferedItemsManager[" + Long.toHexString(mInstance) + "]";
    }

    private native void nativeDestroyInstance(long instance);

    private native void nativeSetMaxBufferedItems(long instance, int count);

    private native int nativeGetMaxBufferedItems(long instance);

    private native Object nativeGetBufferedCharacterItemSet(long instance);
}
