package com.zembrix.pul;

import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.PeerHolders;
import com.zembrix.core.basic_structures.Registrar;
import java.util.ArrayList;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;

/**
 * What a router has registered with its native router (its input, receivers, filters, listeners and
 * intermediate-result receivers), kept reachable here while the native router holds it, and the
 * operations that change it, run one at a time in the order asked for. Each registration holds its
 * object's peer through the object's {@link PeerHolders}, so that closing the object takes it away.
 */
final class Registrations {
    private final OrvantaRouter router;
    // The operations on what is registered, one at a time.
    private final Registrar registrar = new Registrar();
    // What is registered with the native router, kept reachable here; guarded by `registered`.
    private final Object registered = new Object();
    private ImageSourceAdapter input;
    private final List<CapturedResultReceiver> receivers = new ArrayList<>();
    private final List<CapturedResultFilter> filters = new ArrayList<>();
    private final Map<CaptureStateListener, CaptureStateListenerWrapper> captureListeners = new IdentityHashMap<>();
    private final Map<ImageSourceStateListener, ImageSourceStateListenerWrapper> sourceListeners =
            new IdentityHashMap<>();
    private final List<IntermediateResultReceiver> intermediateReceivers = new ArrayList<>();
    // The view through which intermediate-result receivers were registered, to take them away again.
    private IntermediateResultManager intermediateManager;
    private BufferedItemsManager bufferedItems;
    // How a closing input, receiver or filter makes the router let go of it.
    private final PeerHolders.Holder holder = this::letGo;

    Registrations(OrvantaRouter router) {
        this.router = router;
    }

    void setInput(ImageSourceAdapter adapter) {
        registrar.run(() -> changeInput(adapter));
    }

    void addResultReceiver(CapturedResultReceiver receiver) {
        register(receiver, receiver == null ? null : receiver.holders, receivers, router::nativeAddResultReceiver,
                router::nativeRemoveResultReceiver, "receiver is closed");
    }

    void removeResultReceiver(CapturedResultReceiver receiver) {
        unregister(receiver, receiver == null ? null : receiver.holders, receivers,
                router::nativeRemoveResultReceiver);
    }

    void addResultFilter(CapturedResultFilter filter) {
        register(filter, filter == null ? null : filter.holders, filters, router::nativeAddResultFilter,
                router::nativeRemoveResultFilter, "filter is closed");
    }

    void removeResultFilter(CapturedResultFilter filter) {
        unregister(filter, filter == null ? null : filter.holders, filters, router::nativeRemoveResultFilter);
    }

    void addCaptureStateListener(CaptureStateListener listener) {
        addListener(listener, captureListeners, CaptureStateListenerWrapper.class,
                router::nativeAddCaptureStateListener);
    }

    void removeCaptureStateListener(CaptureStateListener listener) {
        removeListener(listener, captureListeners, router::nativeRemoveCaptureStateListener);
    }

    void addImageSourceStateListener(ImageSourceStateListener listener) {
        addListener(listener, sourceListeners, ImageSourceStateListenerWrapper.class,
                router::nativeAddImageSourceStateListener);
    }

    void removeImageSourceStateListener(ImageSourceStateListener listener) {
        removeListener(listener, sourceListeners, router::nativeRemoveImageSourceStateListener);
    }

    // The router's one buffered-items manager, which goes with the router.
    void keepBufferedItems(BufferedItemsManager manager) {
        synchronized (registered) {
            bufferedItems = manager;
        }
    }

    // After the router closed: the registered objects forget it and the wrappers give their peers
    // back; the native router gives its own holds back as it goes.
    void forgetAll() {
        registrar.run(this::forgetHeld);
    }

    private void forgetHeld() {
        ImageSourceAdapter oldInput;
        List<PeerHolders> holding = new ArrayList<>();
        List<NativeObject> wrappers = new ArrayList<>();
        BufferedItemsManager oldBufferedItems;
        synchronized (registered) {
            oldInput = input;
            input = null;
            for (CapturedResultReceiver receiver : receivers) {
                holding.add(receiver.holders);
            }
            receivers.clear();
            for (CapturedResultFilter filter : filters) {
                holding.add(filter.holders);
            }
            filters.clear();
            for (IntermediateResultReceiver receiver : intermediateReceivers) {
                holding.add(receiver.holders);
            }
            intermediateReceivers.clear();
            wrappers.addAll(captureListeners.values());
            captureListeners.clear();
            wrappers.addAll(sourceListeners.values());
            sourceListeners.clear();
            oldBufferedItems = bufferedItems;
            bufferedItems = null;
        }
        if (oldInput != null) {
            holding.add(PeerHolders.of(oldInput));
        }
        for (PeerHolders each : holding) {
            each.forget(holder);
        }
        for (NativeObject wrapper : wrappers) {
            wrapper.close();
        }
        if (oldBufferedItems != null) {
            oldBufferedItems.destroy();
        }
    }

    // An input, receiver or filter is closing: the native router lets go of it.
    private void letGo(Object owner) {
        registrar.run(() -> {
            if (owner instanceof ImageSourceAdapter) {
                synchronized (registered) {
                    if (input != owner) {
                        return;
                    }
                }
                changeInput(null);
            } else if (owner instanceof CapturedResultReceiver) {
                CapturedResultReceiver receiver = (CapturedResultReceiver) owner;
                removeHeld(receiver, receiver.holders, receivers, router::nativeRemoveResultReceiver);
            } else if (owner instanceof CapturedResultFilter) {
                CapturedResultFilter filter = (CapturedResultFilter) owner;
                removeHeld(filter, filter.holders, filters, router::nativeRemoveResultFilter);
            } else if (owner instanceof IntermediateResultReceiver) {
                IntermediateResultReceiver receiver = (IntermediateResultReceiver) owner;
                removeHeld(receiver, receiver.holders, intermediateReceivers, this::removeIntermediate);
            }
        });
    }

    // In the registrar.
    private void changeInput(ImageSourceAdapter adapter) {
        long h = router.enter();
        try {
            if (h == 0) {
                router.nativeSetInput(h, adapter);
                return;
            }
            ImageSourceAdapter previous;
            synchronized (registered) {
                previous = input;
            }
            boolean[] set = {false};
            if (adapter == null) {
                registrar.waiting(() -> router.nativeSetInput(h, null));
            } else if (!PeerHolders.of(adapter).hold(holder, () -> {
                registrar.waiting(() -> router.nativeSetInput(h, adapter));
                set[0] = true;
            }, () -> registrar.waiting(() -> router.nativeSetInput(h, null)))) {
                if (set[0]) {
                    // It began closing meanwhile and was taken away again: no input is left.
                    synchronized (registered) {
                        input = null;
                    }
                    if (previous != null) {
                        PeerHolders.of(previous).forget(holder);
                    }
                }
                throw new NullPointerException("adapter is closed");
            }
            synchronized (registered) {
                input = adapter;
            }
            if (previous != null && previous != adapter) {
                PeerHolders.of(previous).forget(holder);
            }
        } finally {
            router.leave();
        }
    }

    // Registers an intermediate-result receiver through the manager view, kept reachable here. Every
    // view of the router reaches the same native manager; the first one serves the removals.
    void addIntermediate(IntermediateResultManager manager, IntermediateResultReceiver receiver) {
        synchronized (registered) {
            if (intermediateManager == null) {
                intermediateManager = manager;
            }
        }
        register(receiver, receiver == null ? null : receiver.holders, intermediateReceivers, manager::nativeAdd,
                this::removeIntermediate, "receiver is closed");
    }

    void removeIntermediate(IntermediateResultManager manager, IntermediateResultReceiver receiver) {
        unregister(receiver, receiver == null ? null : receiver.holders, intermediateReceivers,
                manager::nativeRemove);
    }

    private void removeIntermediate(long instance, IntermediateResultReceiver receiver) {
        IntermediateResultManager manager;
        synchronized (registered) {
            manager = intermediateManager;
        }
        manager.nativeRemove(instance, receiver);
    }

    /** A native of the router that takes a receiver or a filter. */
    @FunctionalInterface
    private interface Registration<T> {
        void call(long instance, T object);
    }

    // A null object, or a closed router, goes to the native alone, which raises.
    private <T> void register(T object, PeerHolders holders, List<T> list, Registration<T> add,
            Registration<T> remove, String closed) {
        registrar.run(() -> {
            long h = router.enter();
            try {
                if (h == 0 || object == null) {
                    add.call(h, object);
                    return;
                }
                if (!holders.hold(holder, () -> add.call(h, object),
                        () -> registrar.waiting(() -> remove.call(h, object)))) {
                    throw new NullPointerException(closed);
                }
                synchronized (registered) {
                    if (!list.contains(object)) {
                        list.add(object);
                    }
                }
            } finally {
                router.leave();
            }
        });
    }

    private <T> void unregister(T object, PeerHolders holders, List<T> list, Registration<T> remove) {
        registrar.run(() -> {
            long h = router.enter();
            try {
                if (h == 0 || object == null) {
                    remove.call(h, object);
                    return;
                }
            } finally {
                router.leave();
            }
            removeHeld(object, holders, list, remove);
        });
    }

    // In the registrar. Only what is registered goes to the native: its peer lives while the native
    // router holds it, even once its owner is closed.
    private <T> void removeHeld(T object, PeerHolders holders, List<T> list, Registration<T> remove) {
        synchronized (registered) {
            if (!list.remove(object)) {
                return;
            }
        }
        long h = router.enter();
        try {
            if (h != 0) {
                registrar.waiting(() -> remove.call(h, object));
            }
        } finally {
            router.leave();
        }
        holders.forget(holder);
    }

    /** A native of the router that wraps a listener and registers the wrapper, which it answers. */
    @FunctionalInterface
    private interface Wrapping<L> {
        L call(long instance, L listener);
    }

    // The bridge makes the wrapper, which owns the listener's peer; the router keeps it by listener.
    private <L, W extends L> void addListener(L listener, Map<L, W> wrappers, Class<W> kind, Wrapping<L> add) {
        registrar.run(() -> {
            long h = router.enter();
            try {
                synchronized (registered) {
                    if (h != 0 && listener != null && wrappers.containsKey(listener)) {
                        return;
                    }
                }
                L wrapper = add.call(h, listener);
                synchronized (registered) {
                    wrappers.put(listener, kind.cast(wrapper));
                }
            } finally {
                router.leave();
            }
        });
    }

    // A listener that was never registered goes to the native as it is.
    private <L, W extends L> void removeListener(L listener, Map<L, W> wrappers, Registration<L> remove) {
        registrar.run(() -> {
            long h = router.enter();
            try {
                W wrapper;
                synchronized (registered) {
                    wrapper = h == 0 ? null : wrappers.remove(listener);
                }
                if (wrapper == null) {
                    remove.call(h, listener);
                    return;
                }
                registrar.waiting(() -> remove.call(h, wrapper));
                // The native router held its own reference while it could call the wrapper's peer.
                ((NativeObject) wrapper).close();
            } finally {
                router.leave();
            }
        });
    }
}
