package com.zembrix.pul;

import com.zembrix.core.ErrorCode;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.PeerHolders;
import com.zembrix.core.basic_structures.Registrar;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashSet;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * A router with its settings templates. Each router owns a native router, which {@link #close()}
 * releases; a closed router raises {@link NullPointerException} on every further use.
 *
 * <p>Settings calls that can report warnings return an {@link OrvantaError} (code 0 for success);
 * every other failure raises {@link OrvantaException} with the SDK's error code.
 *
 * <p>Captures run the named template, or the capturing template when they name none. A capture
 * that fails raises nothing: it gives a result whose error code and message tell why. Each result
 * is to be closed.
 *
 * <p>Continuous capturing takes images from the input ({@link #setInput}) on the router's own
 * threads and hands each result to the filters and receivers registered with the router, on those
 * threads. While registered, an input, receiver, filter or listener is kept reachable by the router;
 * closing one asks the router to let go of it. A router that started capturing stays reachable
 * until the last of its threads has reported the capture stopped, however it was stopped (or
 * dropped). Registrations, removals and stops may be called from any callback; the README's
 * section "Callbacks and lifetimes" says what else a callback may do.
 *
 * <p>A router may be shared between threads: every method may be called from several threads at
 * once. Captures on one router run side by side, each with its template as it was when the capture
 * began; settings calls take effect one at a time, and so do registrations, removals and
 * {@link #setInput}, in the order asked for. {@link #close()} never frees the native router under a
 * call still running on another thread: the last such call does.
 */
public final class OrvantaRouter extends NativeObject {
    // Address of the native router, read by the bridge; 0 once closed.
    private long mInstance;

    /** A router with the built-in templates, capturing nothing yet. */
    public OrvantaRouter() {
        NativeLibrary.load();
        long instance = nativeCreateInstance();
        mInstance = instance;
        own(instance, OrvantaRouter::destroy, null);
        runs = (CaptureStateListenerWrapper) nativeAddCaptureStateListener(instance, new RunWatch(this));
    }

    // Owns nothing: the object through which a forgotten router's native one is destroyed, since
    // the destroying native is an instance method and the cleaning must not reach the router.
    private OrvantaRouter(boolean owning) {
        runs = null;
    }

    private static final class Destroyer {
        static final OrvantaRouter INSTANCE = new OrvantaRouter(false);
    }

    private static void destroy(long instance) {
        Destroyer.INSTANCE.nativeDestroyInstance(instance);
    }

    // Routers whose capturing threads run, kept reachable until the last of them reports the
    // capture stopped; guarded by itself.
    private static final Set<OrvantaRouter> CAPTURING = new HashSet<>();
    // How long the process's exit waits for the capturing threads.
    private static final long EXIT_WAIT_MILLIS = 5_000;

    static {
        // Capture threads still running native code during exit-time destruction would crash it.
        try {
            Runtime.getRuntime().addShutdownHook(new Thread(OrvantaRouter::stopAllAtExit, "zembrix-router-exit"));
        } catch (IllegalStateException exiting) {
            // First used while the VM exits: nothing of it captures yet.
        }
    }

    // Tells the router's run state to the started set; registered for the router's whole life.
    private static final class RunWatch implements CaptureStateListener {
        private final OrvantaRouter router;

        RunWatch(OrvantaRouter router) {
            this.router = router;
        }

        @Override
        public void onCaptureStateChanged(int state) {
            synchronized (CAPTURING) {
                if (state == CaptureState.CSS_STARTED) {
                    CAPTURING.add(router);
                } else if (state == CaptureState.CSS_STOPPED) {
                    CAPTURING.remove(router);
                    CAPTURING.notifyAll();
                    // A router closed while capturing gives this listener up once it stopped.
                    if (router.isClosed()) {
                        router.runs.close();
                    }
                }
            }
        }
    }

    private static void stopAllAtExit() {
        List<OrvantaRouter> running;
        synchronized (CAPTURING) {
            running = new ArrayList<>(CAPTURING);
        }
        if (running.isEmpty()) {
            return;
        }
        // On a thread of its own: a capture thread that called System.exit waits for this hook,
        // and waiting for it would never end.
        Thread stopper = new Thread(() -> {
            for (OrvantaRouter router : running) {
                // A router closed meanwhile stops by itself; its threads are waited for below.
                long h = router.acquire();
                try {
                    if (h != 0) {
                        router.nativeStopCapturing(h, false, true, 2);
                    }
                } finally {
                    router.release();
                }
            }
            synchronized (CAPTURING) {
                while (!Collections.disjoint(CAPTURING, running)) {
                    try {
                        CAPTURING.wait();
                    } catch (InterruptedException e) {
                        return;
                    }
                }
            }
        }, "zembrix-router-exit-stop");
        stopper.setDaemon(true);
        stopper.start();
        try {
            stopper.join(EXIT_WAIT_MILLIS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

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
    // The router's own listener, which keeps the started set.
    private final CaptureStateListenerWrapper runs;
    // How a closing input, receiver or filter makes this router let go of it.
    final PeerHolders.Holder holder = this::letGo;

    /**
     * Stops capturing (waiting for the router's threads, unless called from a callback) and
     * destroys the native router once no call runs in it; safe to call twice and from several
     * threads. The native router lets go of everything registered only once its threads have
     * ended; from a callback that happens after the callback returns.
     */
    @Override
    public void close() {
        long h = acquire();
        try {
            if (h != 0) {
                nativeStopCapturing(h, false, true, 2);
            }
        } finally {
            release();
        }
        super.close();
        registrar.run(this::forgetAll);
    }

    @Override
    protected void onClose() {
        mInstance = 0;
    }

    // After close: the registered objects forget this router and the wrappers give their peers
    // back; the native router gives its own holds back as it goes.
    private void forgetAll() {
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
        synchronized (CAPTURING) {
            if (!CAPTURING.contains(this)) {
                runs.close();
            }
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
                removeHeld(receiver, receiver.holders, receivers, this::nativeRemoveResultReceiver);
            } else if (owner instanceof CapturedResultFilter) {
                CapturedResultFilter filter = (CapturedResultFilter) owner;
                removeHeld(filter, filter.holders, filters, this::nativeRemoveResultFilter);
            } else if (owner instanceof IntermediateResultReceiver) {
                IntermediateResultReceiver receiver = (IntermediateResultReceiver) owner;
                removeHeld(receiver, receiver.holders, intermediateReceivers, this::removeIntermediate);
            }
        });
    }

    /**
     * Makes {@code adapter} the source of continuous capturing, in place of the one before; null
     * takes the input away. Once this returns, the router calls the adapter it replaced no more
     * (unless called from one of its calls).
     *
     * @param adapter the image source, or null
     * @throws NullPointerException when the router or the adapter is closed
     */
    public void setInput(ImageSourceAdapter adapter) {
        registrar.run(() -> changeInput(adapter));
    }

    // In the registrar.
    private void changeInput(ImageSourceAdapter adapter) {
        long h = acquire();
        try {
            if (h == 0) {
                nativeSetInput(h, adapter);
                return;
            }
            ImageSourceAdapter previous;
            synchronized (registered) {
                previous = input;
            }
            boolean[] set = {false};
            if (adapter == null) {
                registrar.waiting(() -> nativeSetInput(h, null));
            } else if (!PeerHolders.of(adapter).hold(holder, () -> {
                registrar.waiting(() -> nativeSetInput(h, adapter));
                set[0] = true;
            }, () -> registrar.waiting(() -> nativeSetInput(h, null)))) {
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
            release();
        }
    }

    // For the managers' views, whose natives run inside this router's guard: the handle, or 0
    // once the router is closed. Pair with leave().
    long enter() {
        return acquire();
    }

    void leave() {
        release();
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

    /**
     * The router's intermediate-result manager, through which receivers of intermediate results
     * are registered; a new view at each call.
     *
     * @return the manager
     * @throws NullPointerException when the router is closed
     */
    public IntermediateResultManager getIntermediateResultManager() {
        long h = acquire();
        try {
            IntermediateResultManager manager = nativeGetIntermediateResultManager(h);
            if (manager != null) {
                manager.attach(this);
            }
            return manager;
        } finally {
            release();
        }
    }

    /**
     * The router's buffered-items manager, the same object at every call.
     *
     * @return the manager
     * @throws NullPointerException when the router is closed
     */
    public BufferedItemsManager getBufferedItemsManager() {
        long h = acquire();
        try {
            BufferedItemsManager manager = nativeGetBufferedItemsManager(h);
            if (manager != null) {
                manager.attach(this);
                synchronized (registered) {
                    bufferedItems = manager;
                }
            }
            return manager;
        } finally {
            release();
        }
    }

    /**
     * The input set with {@link #setInput}.
     *
     * @return the adapter, or null when there is none
     */
    public ImageSourceAdapter getInput() {
        long h = acquire();
        try {
            return nativeGetInput(h);
        } finally {
            release();
        }
    }

    /**
     * Registers a receiver of the results of continuous capturing; registering it again does
     * nothing.
     *
     * @param receiver the receiver
     * @throws NullPointerException when the router or the receiver is null or closed
     */
    public void addResultReceiver(CapturedResultReceiver receiver) {
        register(receiver, receiver == null ? null : receiver.holders, receivers, this::nativeAddResultReceiver,
                this::nativeRemoveResultReceiver, "receiver is closed");
    }

    /**
     * Takes a receiver away; once this returns, the router calls it no more (unless called from a
     * callback). A receiver not registered is ignored.
     *
     * @param receiver the receiver
     * @throws NullPointerException when the router is closed or the receiver is null
     */
    public void removeResultReceiver(CapturedResultReceiver receiver) {
        unregister(receiver, receiver == null ? null : receiver.holders, receivers, this::nativeRemoveResultReceiver);
    }

    /**
     * Registers a filter of the results of continuous capturing; registering it again does
     * nothing.
     *
     * @param filter the filter
     * @throws NullPointerException when the router or the filter is null or closed
     */
    public void addResultFilter(CapturedResultFilter filter) {
        register(filter, filter == null ? null : filter.holders, filters, this::nativeAddResultFilter,
                this::nativeRemoveResultFilter, "filter is closed");
    }

    /**
     * Takes a filter away; once this returns, the router calls it no more (unless called from a
     * callback). A filter not registered is ignored.
     *
     * @param filter the filter
     * @throws NullPointerException when the router is closed or the filter is null
     */
    public void removeResultFilter(CapturedResultFilter filter) {
        unregister(filter, filter == null ? null : filter.holders, filters, this::nativeRemoveResultFilter);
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
            long h = acquire();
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
                release();
            }
        });
    }

    private <T> void unregister(T object, PeerHolders holders, List<T> list, Registration<T> remove) {
        registrar.run(() -> {
            long h = acquire();
            try {
                if (h == 0 || object == null) {
                    remove.call(h, object);
                    return;
                }
            } finally {
                release();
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
        long h = acquire();
        try {
            if (h != 0) {
                registrar.waiting(() -> remove.call(h, object));
            }
        } finally {
            release();
        }
        holders.forget(holder);
    }

    /**
     * Registers a listener of the capture state; registering it again does nothing.
     *
     * @param listener the listener
     * @throws NullPointerException when the router is closed or the listener is null
     */
    public void addCaptureStateListener(CaptureStateListener listener) {
        addListener(listener, captureListeners, CaptureStateListenerWrapper.class,
                this::nativeAddCaptureStateListener);
    }

    /**
     * Takes a listener away; once this returns, the router calls it no more (unless called from a
     * callback). A listener not registered is ignored.
     *
     * @param listener the listener
     * @throws NullPointerException when the router is closed or the listener is null
     */
    public void removeCaptureStateListener(CaptureStateListener listener) {
        removeListener(listener, captureListeners, this::nativeRemoveCaptureStateListener);
    }

    /**
     * Registers a listener of the input's state; registering it again does nothing.
     *
     * @param listener the listener
     * @throws NullPointerException when the router is closed or the listener is null
     */
    public void addImageSourceStateListener(ImageSourceStateListener listener) {
        addListener(listener, sourceListeners, ImageSourceStateListenerWrapper.class,
                this::nativeAddImageSourceStateListener);
    }

    /**
     * Takes a listener away; once this returns, the router calls it no more (unless called from a
     * callback). A listener not registered is ignored.
     *
     * @param listener the listener
     * @throws NullPointerException when the router is closed or the listener is null
     */
    public void removeImageSourceStateListener(ImageSourceStateListener listener) {
        removeListener(listener, sourceListeners, this::nativeRemoveImageSourceStateListener);
    }

    /** A native of the router that wraps a listener and registers the wrapper, which it answers. */
    @FunctionalInterface
    private interface Wrapping<L> {
        L call(long instance, L listener);
    }

    // The bridge makes the wrapper, which owns the listener's peer; the router keeps it by listener.
    private <L, W extends L> void addListener(L listener, Map<L, W> wrappers, Class<W> kind, Wrapping<L> add) {
        registrar.run(() -> {
            long h = acquire();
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
                release();
            }
        });
    }

    // A listener that was never registered goes to the native as it is.
    private <L, W extends L> void removeListener(L listener, Map<L, W> wrappers, Registration<L> remove) {
        registrar.run(() -> {
            long h = acquire();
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
                release();
            }
        });
    }

    /**
     * Starts continuous capturing with the capturing template: the capture-state listeners are
     * told {@link CaptureState#CSS_STARTED} on this thread, and it returns at once.
     *
     * @return code {@link ErrorCode#EC_OK}
     * @throws OrvantaException {@link ErrorCode#EC_NULL_POINTER} (no input),
     *   {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} or {@link ErrorCode#EC_CAPTURING_RUNNING}, with
     *   the SDK's message
     * @throws NullPointerException when the router is closed
     */
    public OrvantaError startCapturing() {
        return start(null, false, 0);
    }

    /**
     * Starts continuous capturing with the named template, as {@link #startCapturing()}.
     *
     * @param templateName the template; null or empty for the capturing template
     * @return code {@link ErrorCode#EC_OK}
     * @throws OrvantaException {@link ErrorCode#EC_NULL_POINTER} (no input),
     *   {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} or {@link ErrorCode#EC_CAPTURING_RUNNING}, with
     *   the SDK's message
     * @throws NullPointerException when the router is closed
     */
    public OrvantaError startCapturing(String templateName) {
        return start(templateName, false, 1);
    }

    /**
     * Starts continuous capturing with the named template; with {@code waitForThreadExit} it
     * returns once capturing has stopped (the input ran dry, or a callback stopped it).
     *
     * @param templateName the template; null or empty for the capturing template
     * @param waitForThreadExit true to return only once capturing has stopped
     * @return code {@link ErrorCode#EC_OK}
     * @throws OrvantaException {@link ErrorCode#EC_NULL_POINTER} (no input),
     *   {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} or {@link ErrorCode#EC_CAPTURING_RUNNING}, with
     *   the SDK's message
     * @throws NullPointerException when the router is closed
     */
    public OrvantaError startCapturing(String templateName, boolean waitForThreadExit) {
        return start(templateName, waitForThreadExit, 2);
    }

    // The router reports the capture started before this returns; a start that fails holds nothing.
    private OrvantaError start(String templateName, boolean waitForThreadExit, int count) {
        long h = acquire();
        try {
            return nativeStartCapturing(h, templateName, waitForThreadExit, count);
        } finally {
            release();
        }
    }

    /**
     * Stops capturing after the images fetched already, and waits for the router's threads. Called
     * from a callback, it returns without waiting. Nothing happens when the router is not
     * capturing.
     *
     * @throws NullPointerException when the router is closed
     */
    public void stopCapturing() {
        stop(true, true, 0);
    }

    /**
     * Stops capturing; the images fetched already are captured first when
     * {@code waitForRemainingTasks}, and the call waits for the router's threads when
     * {@code waitForThreadExit}. Called from a callback, it returns without waiting.
     *
     * @param waitForRemainingTasks true to capture the images fetched already, false to drop them
     * @param waitForThreadExit true to wait for the router's threads to end
     * @throws NullPointerException when the router is closed
     */
    public void stopCapturing(boolean waitForRemainingTasks, boolean waitForThreadExit) {
        stop(waitForRemainingTasks, waitForThreadExit, 2);
    }

    private void stop(boolean waitForRemainingTasks, boolean waitForThreadExit, int count) {
        long h = acquire();
        try {
            nativeStopCapturing(h, waitForRemainingTasks, waitForThreadExit, count);
        } finally {
            release();
        }
    }

    /**
     * Stops fetching images until {@link #resumeCapturing()}; the images fetched already are
     * still captured. The capture-state listeners are told {@link CaptureState#CSS_PAUSED} on this
     * thread. Does nothing when the router is not capturing or is closed.
     */
    public void pauseCapturing() {
        long h = acquire();
        try {
            nativePauseCapturing(h);
        } finally {
            release();
        }
    }

    /**
     * Fetches images again after {@link #pauseCapturing()}; the capture-state listeners are told
     * {@link CaptureState#CSS_RESUMED} on this thread. Does nothing when the router is not paused
     * or is closed.
     */
    public void resumeCapturing() {
        long h = acquire();
        try {
            nativeResumeCapturing(h);
        } finally {
            release();
        }
    }

    /**
     * How many threads the SDK's tasks use each, for every router of the process; the SDK built
     * here runs each task on one thread and keeps nothing of it.
     *
     * @param intraOpNumThreads the number of threads
     */
    public static void setGlobalIntraOpNumThreads(int intraOpNumThreads) {
        NativeLibrary.load();
        nativeSetGlobalIntraOpNumThreads(intraOpNumThreads);
    }

    /**
     * Replaces the settings templates with those of the given JSON text; on an error the templates
     * stay as they were.
     *
     * @param content the JSON text
     * @return code {@link ErrorCode#EC_OK}, or a {@code _WARNING} code with its message
     * @throws OrvantaException for an error (for example {@link ErrorCode#EC_JSON_PARSE_FAILED}),
     *   with the SDK's message
     * @throws NullPointerException when the router is closed
     */
    public OrvantaError initSettings(String content) {
        long h = acquire();
        try {
            return nativeInitSettings(h, content);
        } finally {
            release();
        }
    }

    /**
     * Replaces the settings templates with those of the given JSON file; on an error the
     * templates stay as they were.
     *
     * @param filePath the file
     * @return code {@link ErrorCode#EC_OK}, or a {@code _WARNING} code with its message
     * @throws OrvantaException for an error (for example {@link ErrorCode#EC_FILE_NOT_FOUND}),
     *   with the SDK's message
     * @throws NullPointerException when the router is closed
     */
    public OrvantaError initSettingsFromFile(String filePath) {
        long h = acquire();
        try {
            return nativeInitSettingsFromFile(h, filePath);
        } finally {
            release();
        }
    }

    /**
     * The settings of one template as JSON text, or of all templates for a null or empty name;
     * only the parameters that the template sets are written.
     *
     * @param templateName the template, or null
     * @return the JSON text
     * @throws OrvantaException {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} for a
     *   name no template has
     */
    public String outputSettings(String templateName) {
        long h = acquire();
        try {
            return nativeOutputSettings(h, templateName, false, 2);
        } finally {
            release();
        }
    }

    /**
     * As {@link #outputSettings(String)}, with every parameter written when asked.
     *
     * @param templateName the template, or null
     * @param includeDefaultValues true to write the parameters the template leaves at their default
     * @return the JSON text
     * @throws OrvantaException {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} for a
     *   name no template has
     */
    public String outputSettings(String templateName, boolean includeDefaultValues) {
        long h = acquire();
        try {
            return nativeOutputSettings(h, templateName, includeDefaultValues, 3);
        } finally {
            release();
        }
    }

    /**
     * Writes {@link #outputSettings(String)} to a file.
     *
     * @param templateName the template, or null
     * @param filePath the file, made or replaced
     * @throws OrvantaException {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} or
     *   {@link ErrorCode#EC_FILE_SAVE_FAILED}
     */
    public void outputSettingsToFile(String templateName, String filePath) {
        long h = acquire();
        try {
            nativeOutputSettingsToFile(h, templateName, filePath, false, 3);
        } finally {
            release();
        }
    }

    /**
     * Writes {@link #outputSettings(String, boolean)} to a file.
     *
     * @param templateName the template, or null
     * @param filePath the file, made or replaced
     * @param includeDefaultValues true to write the parameters the template leaves at their default
     * @throws OrvantaException {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} or
     *   {@link ErrorCode#EC_FILE_SAVE_FAILED}
     */
    public void outputSettingsToFile(String templateName, String filePath, boolean includeDefaultValues) {
        long h = acquire();
        try {
            nativeOutputSettingsToFile(h, templateName, filePath, includeDefaultValues, 4);
        } finally {
            release();
        }
    }

    /**
     * The simplified settings of the named template, or of the capturing template for a null or
     * empty name.
     *
     * @param templateName the template, or null
     * @return a copy of the settings, to change and give to {@link #updateSettings}
     * @throws OrvantaException {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} for a
     *   name no template has
     */
    public SimplifiedOrvantaSettings getSimplifiedSettings(String templateName) {
        long h = acquire();
        try {
            return nativeGetSimplifiedSettings(h, templateName);
        } finally {
            release();
        }
    }

    /**
     * Changes the named template (the capturing template for a null or empty name) to the given
     * simplified settings; the template's other parameters stay. Settings that do not convert (a null region, a text holding U+0000) raise and change
     * nothing; values the SDK refuses raise {@link OrvantaException} and change nothing.
     *
     * @param templateName the template, or null
     * @param settings the settings
     */
    public void updateSettings(String templateName, SimplifiedOrvantaSettings settings) {
        long h = acquire();
        // The region's points are read by the native: closing one meanwhile must not free it.
        NativeObject[] points = settings != null && settings.roi != null ? acquireAll(settings.roi.points) : null;
        try {
            nativeUpdateSettings(h, templateName, settings);
        } finally {
            releaseAll(points);
            release();
        }
    }

    /**
     * Restores the built-in templates.
     *
     * @throws NullPointerException when the router is closed
     */
    public void resetSettings() {
        long h = acquire();
        try {
            nativeResetSettings(h);
        } finally {
            release();
        }
    }

    /**
     * The number of templates.
     *
     * @return the count
     */
    public int getParameterTemplateCount() {
        long h = acquire();
        try {
            return nativeGetParameterTemplateCount(h);
        } finally {
            release();
        }
    }

    /**
     * The name of a template.
     *
     * @param index from 0 to {@link #getParameterTemplateCount()} - 1
     * @return the name
     * @throws OrvantaException {@link ErrorCode#EC_INDEX_INVALID} for any other
     *   index
     */
    public String getParameterTemplateName(int index) {
        long h = acquire();
        try {
            return nativeGetParameterTemplateName(h, index);
        } finally {
            release();
        }
    }

    /**
     * Makes the named template the one that captures use when they name none.
     *
     * @param templateName the template
     * @throws OrvantaException {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} for a
     *   name no template has
     * @throws NullPointerException when the name is null
     */
    public void switchCapturingTemplate(String templateName) {
        long h = acquire();
        try {
            nativeSwitchCapturingTemplate(h, templateName);
        } finally {
            release();
        }
    }

    /**
     * Captures the first page of an image file with the capturing template. The file may be PNG,
     * JPEG, BMP, TIFF, GIF (its first frame) or PDF (its first page, rendered), told by its
     * leading bytes rather than its name.
     *
     * @param filePath the file
     * @return the result, to be closed; a capture that fails gives one whose
     *   {@link CapturedResult#getErrorCode()} tells why (for example
     *   {@link ErrorCode#EC_FILE_NOT_FOUND}, {@link ErrorCode#EC_FILE_TYPE_NOT_SUPPORTED} or
     *   {@link ErrorCode#EC_IMAGE_READ_FAILED})
     * @throws NullPointerException when the router is closed
     */
    public CapturedResult capture(String filePath) {
        long h = acquire();
        try {
            return nativeCaptureFromFile(h, filePath, null, 2);
        } finally {
            release();
        }
    }

    /**
     * As {@link #capture(String)}, with the named template.
     *
     * @param filePath the file
     * @param templateName the template; empty for the capturing template
     * @return the result, to be closed; a capture that fails gives one whose
     *   {@link CapturedResult#getErrorCode()} tells why ({@link ErrorCode#EC_TEMPLATE_NAME_INVALID}
     *   for a name no template has)
     * @throws NullPointerException when the router is closed or the name is null
     */
    public CapturedResult capture(String filePath, String templateName) {
        long h = acquire();
        try {
            return nativeCaptureFromFile(h, filePath, templateName, 3);
        } finally {
            release();
        }
    }

    /**
     * As {@link #capture(String)}, of the bytes of an image file held in memory.
     *
     * @param fileBytes the file's bytes
     * @return the result, to be closed; a capture that fails gives one whose
     *   {@link CapturedResult#getErrorCode()} tells why
     * @throws NullPointerException when the router is closed
     */
    public CapturedResult capture(byte[] fileBytes) {
        long h = acquire();
        try {
            return nativeCaptureFromBytes(h, fileBytes, null, 2);
        } finally {
            release();
        }
    }

    /**
     * As {@link #capture(String, String)}, of the bytes of an image file held in memory.
     *
     * @param fileBytes the file's bytes
     * @param templateName the template; empty for the capturing template
     * @return the result, to be closed; a capture that fails gives one whose
     *   {@link CapturedResult#getErrorCode()} tells why
     * @throws NullPointerException when the router is closed or the name is null
     */
    public CapturedResult capture(byte[] fileBytes, String templateName) {
        long h = acquire();
        try {
            return nativeCaptureFromBytes(h, fileBytes, templateName, 3);
        } finally {
            release();
        }
    }

    /**
     * Captures an image with the capturing template; the image is read during the call only. An
     * image whose array is shorter than {@code stride * height}, or whose sizes are negative, is no
     * image to capture: it raises before anything is captured.
     *
     * @param image the image
     * @return the result, to be closed; a capture that fails gives one whose
     *   {@link CapturedResult#getErrorCode()} tells why (for example
     *   {@link ErrorCode#EC_PARAMETER_VALUE_INVALID} for a pixel format the SDK does not take)
     * @throws NullPointerException when the router is closed or the image is null
     * @throws IllegalArgumentException when the image holds fewer bytes than its stride times its
     *   height or a negative width, height or stride, or the file path of its tag holds U+0000 or a
     *   lone surrogate
     */
    public CapturedResult capture(ImageData image) {
        long h = acquire();
        acquire(image);
        try {
            return nativeCaptureFromImageData(h, image, null, 2);
        } finally {
            release(image);
            release();
        }
    }

    /**
     * As {@link #capture(ImageData)}, with the named template.
     *
     * @param image the image
     * @param templateName the template; empty for the capturing template
     * @return the result, to be closed; a capture that fails gives one whose
     *   {@link CapturedResult#getErrorCode()} tells why
     * @throws NullPointerException when the router is closed, or the image or the name is null
     * @throws IllegalArgumentException as {@link #capture(ImageData)} does, and when the name holds
     *   U+0000 or a lone surrogate
     */
    public CapturedResult capture(ImageData image, String templateName) {
        long h = acquire();
        acquire(image);
        try {
            return nativeCaptureFromImageData(h, image, templateName, 3);
        } finally {
            release(image);
            release();
        }
    }

    /**
     * Captures every page of an image file (of the types {@link #capture(String)} reads) with the
     * capturing template.
     *
     * @param filePath the file
     * @return the results, one per page in page order, each to be closed; a single result
     *   carrying the error when the file cannot be read at all, and a result carrying the error for
     *   each page that cannot
     * @throws NullPointerException when the router is closed
     */
    public CapturedResult[] captureMultiPages(String filePath) {
        long h = acquire();
        try {
            return nativeCaptureMultiPagesFromFile(h, filePath, null, 2);
        } finally {
            release();
        }
    }

    /**
     * As {@link #captureMultiPages(String)}, with the named template.
     *
     * @param filePath the file
     * @param templateName the template; empty for the capturing template
     * @return the results, one per page in page order, each to be closed; a single result
     *   carrying the error when the file cannot be read at all, and a result carrying the error for
     *   each page that cannot
     * @throws NullPointerException when the router is closed or the name is null
     */
    public CapturedResult[] captureMultiPages(String filePath, String templateName) {
        long h = acquire();
        try {
            return nativeCaptureMultiPagesFromFile(h, filePath, templateName, 3);
        } finally {
            release();
        }
    }

    /**
     * As {@link #captureMultiPages(String)}, of the bytes of an image file held in memory.
     *
     * @param fileBytes the file's bytes
     * @return the results, one per page in page order, each to be closed; a single result
     *   carrying the error when the file cannot be read at all, and a result carrying the error for
     *   each page that cannot
     * @throws NullPointerException when the router is closed
     */
    public CapturedResult[] captureMultiPages(byte[] fileBytes) {
        long h = acquire();
        try {
            return nativeCaptureMultiPagesFormBytes(h, fileBytes, null, 2);
        } finally {
            release();
        }
    }

    /**
     * As {@link #captureMultiPages(String, String)}, of the bytes of an image file held in memory.
     *
     * @param fileBytes the file's bytes
     * @param templateName the template; empty for the capturing template
     * @return the results, one per page in page order, each to be closed; a single result
     *   carrying the error when the file cannot be read at all, and a result carrying the error for
     *   each page that cannot
     * @throws NullPointerException when the router is closed or the name is null
     */
    public CapturedResult[] captureMultiPages(byte[] fileBytes, String templateName) {
        long h = acquire();
        try {
            return nativeCaptureMultiPagesFormBytes(h, fileBytes, templateName, 3);
        } finally {
            release();
        }
    }

    /**
     * Keeps a deep-learning model for the whole process under {@code modelName}, replacing one
     * of the same name.
     *
     * @param modelName the name, not empty
     * @param modelBuffer the model's bytes, copied; not empty
     * @param maxModelInstances kept for the SDK; the SDK built here does not use it
     * @throws OrvantaException for an empty name or model
     */
    public static void appendDLModelBuffer(String modelName, byte[] modelBuffer, int maxModelInstances) {
        NativeLibrary.load();
        nativeAppendDLModelBuffer(modelName, modelBuffer, maxModelInstances);
    }

    /** Forgets every deep-learning model kept by {@link #appendDLModelBuffer}. */
    public static void clearDLModelBuffers() {
        NativeLibrary.load();
        nativeClearDLModelBuffers();
    }

    /**
     * Keeps a model for the whole process under {@code modelName}, replacing one of the same name.
     *
     * @param modelName the name, not empty
     * @param modelBuffer the model's bytes, copied; not empty
     * @param maxModelInstances kept for the SDK; the SDK built here does not use it
     * @return {@link ErrorCode#EC_OK}, or
     *   {@link ErrorCode#EC_MODEL_FILE_NOT_FOUND_WARNING} when a model of the same
     *   name was replaced
     * @throws OrvantaException for an empty name or model
     */
    public static int appendModelBuffer(String modelName, byte[] modelBuffer, int maxModelInstances) {
        NativeLibrary.load();
        return nativeAppendModelBuffer(modelName, modelBuffer, maxModelInstances);
    }

    // Called by the bridge: the wrapper that owns a listener's native peer, and its peer's address.
    private static ImageSourceStateListener wrapImageSourceStateListener(ImageSourceStateListener listener) {
        return new ImageSourceStateListenerWrapper(listener);
    }

    private static long getInstanceFromImageSourceStateListener(ImageSourceStateListener listener) {
        return listener instanceof ImageSourceStateListenerWrapper
                ? ((ImageSourceStateListenerWrapper) listener).instance()
                : 0;
    }

    private static CaptureStateListener wrapCaptureStateListener(CaptureStateListener listener) {
        return new CaptureStateListenerWrapper(listener);
    }

    private static long getInstanceFromCaptureStateListener(CaptureStateListener listener) {
        return listener instanceof CaptureStateListenerWrapper
                ? ((CaptureStateListenerWrapper) listener).instance()
                : 0;
    }

    private native long nativeCreateInstance();

    private native void nativeDestroyInstance(long instance);

    private native OrvantaError nativeInitSettings(long instance, String content);

    private native OrvantaError nativeInitSettingsFromFile(long instance, String filePath);

    private native String nativeOutputSettings(long instance, String templateName, boolean includeDefaultValues,
            int count);

    private native void nativeOutputSettingsToFile(long instance, String templateName, String filePath,
            boolean includeDefaultValues, int count);

    private native SimplifiedOrvantaSettings nativeGetSimplifiedSettings(long instance, String templateName);

    private native void nativeUpdateSettings(long instance, String templateName, SimplifiedOrvantaSettings settings);

    private native void nativeResetSettings(long instance);

    private native int nativeGetParameterTemplateCount(long instance);

    private native String nativeGetParameterTemplateName(long instance, int index);

    private native void nativeSwitchCapturingTemplate(long instance, String templateName);

    private native CapturedResult nativeCaptureFromFile(long instance, String filePath, String templateName,
            int count);

    private native CapturedResult nativeCaptureFromBytes(long instance, byte[] fileBytes, String templateName,
            int count);

    private native CapturedResult nativeCaptureFromImageData(long instance, ImageData image, String templateName,
            int count);

    private native CapturedResult[] nativeCaptureMultiPagesFromFile(long instance, String filePath,
            String templateName, int count);

    private native CapturedResult[] nativeCaptureMultiPagesFormBytes(long instance, byte[] fileBytes,
            String templateName, int count);

    private static native void nativeAppendDLModelBuffer(String modelName, byte[] modelBuffer, int maxModelInstances);

    private static native void nativeClearDLModelBuffers();

    private static native int nativeAppendModelBuffer(String modelName, byte[] modelBuffer, int maxModelInstances);

    private native IntermediateResultManager nativeGetIntermediateResultManager(long instance);

    private native BufferedItemsManager nativeGetBufferedItemsManager(long instance);

    private native void nativeSetInput(long instance, ImageSourceAdapter adapter);

    private native ImageSourceAdapter nativeGetInput(long instance);

    private native void nativeAddResultReceiver(long instance, CapturedResultReceiver receiver);

    private native void nativeRemoveResultReceiver(long instance, CapturedResultReceiver receiver);

    private native void nativeAddResultFilter(long instance, CapturedResultFilter filter);

    private native void nativeRemoveResultFilter(long instance, CapturedResultFilter filter);

    private native CaptureStateListener nativeAddCaptureStateListener(long instance, CaptureStateListener listener);

    private native void nativeRemoveCaptureStateListener(long instance, CaptureStateListener listener);

    private native ImageSourceStateListener nativeAddImageSourceStateListener(long instance,
            ImageSourceStateListener listener);

    private native void nativeRemoveImageSourceStateListener(long instance, ImageSourceStateListener listener);

    private native OrvantaError nativeStartCapturing(long instance, String templateName, boolean waitForThreadExit,
            int count);

    private native void nativeStopCapturing(long instance, boolean waitForRemainingTasks, boolean waitForThreadExit,
            int count);

    private native void nativePauseCapturing(long instance);

    private native void nativeResumeCapturing(long instance);

    private static native void nativeSetGlobalIntraOpNumThreads(int intraOpNumThreads);
}
