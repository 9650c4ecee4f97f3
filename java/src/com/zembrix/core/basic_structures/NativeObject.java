package com.zembrix.core.basic_structures;

import java.lang.invoke.MethodHandles;
import java.lang.invoke.VarHandle;
import java.lang.ref.Cleaner;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.LongFunction;
import java.util.function.LongSupplier;
import java.util.function.LongUnaryOperator;

/**
 * Base of every Java object that owns or counts a native object.
 *
 * <p>The object holds one handle and gives it back exactly once: on {@link #close()}, or through a
 * {@link Cleaner} once the object is unreachable and was never closed. Every method that hands the
 * handle to a native does it inside the guard:
 *
 * <pre>{@code
 * long h = acquire();
 * try {
 *     return nativeGetSomething(h);
 * } finally {
 *     release();
 * }
 * }</pre>
 *
 * {@link #acquire()} answers 0 once the object is closed, and the native then raises its
 * "... is null" exception. A native that reads the handle of another object from that object runs
 * inside {@link #acquire(NativeObject)} and {@link #release(NativeObject)} of it. A {@link #close()}
 * that arrives while calls are in flight leaves the giving back to the last of them, so no native
 * runs on freed memory, and {@code close()} never waits: a callback may close the object whose
 * call it runs in.
 *
 * <p>Objects counted by a module's registry carry that module's {@link Generation}. Once the
 * module's {@code NativeLoader.moduleRelease()} has given every count back, such an object behaves
 * as closed (the bridge reads 0 from its handle field) and gives nothing back, so it never reaches
 * a native object that was freed or whose address was reused. Calls that run while another thread
 * releases the module are not covered: release a module once its objects are out of use.
 *
 * <p>The guard and {@link #close()} are safe from several threads at once; whether a subclass may
 * be shared between threads otherwise is said by the subclass.
 */
public abstract class NativeObject implements AutoCloseable {
    /** Gives back what one object holds. Must not refer to the object itself. */
    @FunctionalInterface
    protected interface Releaser {
        /**
         * Gives the handle back, on the thread of the closing call, of the last call in flight, or
         * of the cleaner.
         *
         * @param handle the handle the object owned
         */
        void release(long handle);
    }

    /**
     * The generation of a module's counted objects. {@link #advance()} makes every object made
     * before it stale.
     */
    public static final class Generation {
        private volatile int value;

        /** A module's first generation. */
        public Generation() {
        }

        /** Makes every object counted before this call stale. */
        public void advance() {
            value++;
        }
    }

    private static final Cleaner CLEANER = Cleaner.create();
    private static final VarHandle STATE;

    static {
        try {
            STATE = MethodHandles.lookup().findVarHandle(NativeObject.class, "state", int.class);
        } catch (ReflectiveOperationException e) {
            throw new ExceptionInInitializerError(e);
        }
    }

    private static final int CLOSED = 1;
    private static final int CLOSING = 2;
    private static final int CALL = 4;

    // Bit 0: closed; bit 1: a close has begun; the bits above count the calls in flight.
    @SuppressWarnings("unused") // reached through STATE
    private volatile int state;
    // Written before `state` opens the object, read only after `state` was read.
    private long handle;
    private Generation generation;
    private int born;
    private GiveBack giveBack;
    private Cleaner.Cleanable cleanable;

    /**
     * An object that owns nothing yet: the constructor then calls {@link #own} once, which takes
     * the native object.
     */
    protected NativeObject() {
        state = CLOSING | CLOSED;
    }

    /**
     * Takes ownership of the native object that {@code taker} answers, from the constructor; once
     * it answered a handle, later calls are refused. The entry that gives it back is made first, so
     * that no failure to allocate can come between taking the native object and being able to give
     * it back: the taker is the only step that may hold a native reference, and it runs last. An
     * answer of 0 leaves the object closed.
     *
     * @param taker makes the native object, or takes a counted reference on it, and answers its
     *   handle; 0 for none
     * @param releaser gives the handle back
     * @param generation the generation of the module that counts the object, or null
     * @return the handle, or 0
     * @throws IllegalStateException when the object owns a handle already
     */
    protected final long own(LongSupplier taker, Releaser releaser, Generation generation) {
        GiveBack entry = register(releaser, generation);
        long taken = 0;
        try {
            taken = taker.getAsLong();
        } finally {
            adopt(entry, taken);
        }
        return taken;
    }

    /**
     * {@link #own(LongSupplier, Releaser, Generation)} with a taker of one argument, such as the
     * address of the native object that a reference is taken on: a static method needs no object
     * made for the call.
     *
     * @param taker makes the native object from {@code argument}, or takes a counted reference on
     *   it, and answers its handle; 0 for none
     * @param argument what the taker is given
     * @param releaser gives the handle back
     * @param generation the generation of the module that counts the object, or null
     * @return the handle, or 0
     * @throws IllegalStateException when the object owns a handle already
     */
    protected final long own(LongUnaryOperator taker, long argument, Releaser releaser, Generation generation) {
        GiveBack entry = register(releaser, generation);
        long taken = 0;
        try {
            taken = taker.applyAsLong(argument);
        } finally {
            adopt(entry, taken);
        }
        return taken;
    }

    private GiveBack register(Releaser releaser, Generation generation) {
        if (giveBack != null) {
            throw new IllegalStateException("the object owns a handle already");
        }
        GiveBack entry = new GiveBack(releaser, generation, generation == null ? 0 : generation.value);
        entry.cleanable = CLEANER.register(this, entry);
        return entry;
    }

    // Allocates nothing: runs once the native object is taken, or the taker failed.
    private void adopt(GiveBack entry, long taken) {
        if (taken == 0) {
            // Nothing to give back: the entry goes now rather than with the object.
            entry.cleanable.clean();
            return;
        }
        entry.handle = taken;
        giveBack = entry;
        cleanable = entry.cleanable;
        this.handle = taken;
        this.generation = entry.generation;
        this.born = entry.born;
        state = 0;
    }

    /**
     * Counts the native images that this object keeps alive, as {@code images} tells them from the
     * handle, until the object is closed or cleaned; once from the constructor, after a successful
     * {@link #own}. An image that other live objects show already is not counted again. When the
     * native memory of the live objects passes a threshold, a collection is asked for, and the
     * thread waits a little for it unless it is inside an SDK callback, so that forgotten objects
     * give their memory back before more is made.
     *
     * @param images answers the pixel address and length of each image that the object of a handle
     *   holds, in pairs
     */
    protected final void countNativeImages(LongFunction<long[]> images) {
        GiveBack entry = giveBack;
        if (entry == null || entry.images != null) {
            return;
        }
        long[] shown = images.apply(entry.handle);
        if (shown == null || shown.length < 2) {
            return;
        }
        NativeMemory.show(shown);
        entry.images = shown;
        NativeMemory.collectIfPassed();
    }

    /**
     * Enters a call. Always pair with {@link #release()} in a {@code finally} block.
     *
     * @return the handle, or 0 when the object is closed or stale
     */
    protected final long acquire() {
        int s = (int) STATE.getAndAdd(this, CALL);
        if ((s & CLOSED) != 0) {
            return 0;
        }
        if (generation != null && generation.value != born) {
            // Stale: its count went back with the module's; from now on it behaves as closed.
            markClosed();
            return 0;
        }
        return handle;
    }

    /** Leaves a call entered by {@link #acquire()}. */
    protected final void release() {
        int s = (int) STATE.getAndAdd(this, -CALL);
        if (s == (CLOSING | CLOSED | CALL) && cleanable != null) {
            // The last call out after a close gives the handle back.
            cleanable.clean();
        }
    }

    /**
     * Runs {@code action} inside the guard, where the native object cannot go; false, without
     * running it, when the object is closed or stale.
     */
    final boolean guarded(Runnable action) {
        long h = acquire();
        try {
            if (h == 0) {
                return false;
            }
            action.run();
            return true;
        } finally {
            release();
        }
    }

    /**
     * Enters a call to a native that reads the handle of {@code other} from the object itself;
     * null passes. A closed or stale object shows the bridge a handle of 0. Pair with
     * {@link #release(NativeObject)}.
     *
     * @param other the object whose handle the native reads, or null
     */
    protected static void acquire(NativeObject other) {
        if (other != null) {
            other.acquire();
        }
    }

    /**
     * Leaves a call entered by {@link #acquire(NativeObject)}.
     *
     * @param other the object given there
     */
    protected static void release(NativeObject other) {
        if (other != null) {
            other.release();
        }
    }

    /**
     * {@link #acquire(NativeObject)} for an image handed to a native: an image whose pixels stay
     * in native memory is guarded like any native object; other images and null pass.
     *
     * @param image the image, or null
     */
    protected static void acquire(ImageData image) {
        if (image instanceof ImageDataForNative) {
            ((ImageDataForNative) image).enter();
        }
    }

    /**
     * Leaves a call entered by {@link #acquire(ImageData)}.
     *
     * @param image the image given there
     */
    protected static void release(ImageData image) {
        if (image instanceof ImageDataForNative) {
            ((ImageDataForNative) image).leave();
        }
    }

    /**
     * {@link #acquire(NativeObject)} for each element of an array that a native reads; null
     * passes.
     *
     * @param others the objects, or null
     * @return the objects entered, for {@link #releaseAll}
     */
    protected static NativeObject[] acquireAll(NativeObject[] others) {
        if (others == null) {
            return null;
        }
        NativeObject[] taken = others.clone();
        for (NativeObject other : taken) {
            acquire(other);
        }
        return taken;
    }

    /**
     * {@link #acquireAll} for the native parts that the bridge reads when it converts geometry
     * values: the points of quadrilaterals, line segments, corners and edges, and contours
     * themselves. Other elements and null pass. Pair with {@link #releaseAll}.
     *
     * @param shapes the geometry values, or null
     * @return the parts entered
     */
    protected static NativeObject[] acquireGeometry(Object[] shapes) {
        if (shapes == null) {
            return null;
        }
        List<NativeObject> parts = new ArrayList<>();
        for (Object shape : shapes) {
            addGeometryParts(shape, parts);
        }
        return acquireAll(parts.toArray(new NativeObject[0]));
    }

    private static void addGeometryParts(Object shape, List<NativeObject> parts) {
        if (shape instanceof Quadrilateral) {
            Point[] points = ((Quadrilateral) shape).points;
            if (points != null) {
                parts.addAll(Arrays.asList(points));
            }
        } else if (shape instanceof LineSegment) {
            parts.add(((LineSegment) shape).startPoint);
            parts.add(((LineSegment) shape).endPoint);
        } else if (shape instanceof Contour) {
            parts.add((Contour) shape);
        } else if (shape instanceof Corner) {
            Corner corner = (Corner) shape;
            parts.add(corner.intersection);
            addGeometryParts(corner.line1, parts);
            addGeometryParts(corner.line2, parts);
        } else if (shape instanceof Edge) {
            addGeometryParts(((Edge) shape).startCorner, parts);
            addGeometryParts(((Edge) shape).endCorner, parts);
        }
    }

    /**
     * Leaves the calls entered by {@link #acquireAll} or {@link #acquireGeometry}.
     *
     * @param taken what those answered
     */
    protected static void releaseAll(NativeObject[] taken) {
        if (taken != null) {
            for (NativeObject other : taken) {
                release(other);
            }
        }
    }

    /**
     * A new Java object for a copy of the native object: {@code copier} makes the copy, holding one
     * counted reference (0 for none, which gives null), {@code maker} wraps it taking a reference of
     * its own, and {@code releaser} then gives the copier's reference back.
     *
     * @param <T> the Java class of the copy
     * @param copier makes the copy from this object's handle
     * @param releaser gives back the copier's reference
     * @param maker wraps the copy
     * @return the new object, or null when there was nothing to copy
     */
    protected final <T> T copyAs(LongUnaryOperator copier, Releaser releaser, LongFunction<T> maker) {
        long copy;
        long h = acquire();
        try {
            copy = copier.applyAsLong(h);
        } finally {
            release();
        }
        if (copy == 0) {
            return null;
        }
        try {
            return maker.apply(copy);
        } finally {
            releaser.release(copy);
        }
    }

    /**
     * Whether {@link #close()} has run.
     *
     * @return true once closed
     */
    public final boolean isClosed() {
        return ((int) STATE.getVolatile(this) & CLOSED) != 0;
    }

    /**
     * Called once by the first {@link #close()}, before the object shows as closed and before
     * anything is given back: subclasses zero the handle field that the bridge reads from the
     * object, so that every call that finds the object closed also finds that field zeroed.
     */
    protected void onClose() {
    }

    /** Gives the native object back; safe to call twice and from several threads. */
    @Override
    public void close() {
        // CLOSING alone: this close closed it, and no call was in flight.
        if (markClosed() == CLOSING && cleanable != null) {
            cleanable.clean();
        }
    }

    // The first close zeroes the bridge's fields, then sets the closed bit; later ones do nothing.
    // Answers the state just before the closed bit was set, or -1 when another close came first.
    private int markClosed() {
        int s = (int) STATE.getAndBitwiseOr(this, CLOSING);
        if ((s & CLOSING) != 0) {
            return -1;
        }
        onClose();
        return (int) STATE.getAndBitwiseOr(this, CLOSED);
    }

    // Holds what giving back needs, never the object, or the object would stay reachable. The handle
    // and the images are set once, after the entry is registered; the cleaner may read them on its own
    // thread.
    private static final class GiveBack implements Runnable {
        private final Releaser releaser;
        private final Generation generation;
        private final int born;
        Cleaner.Cleanable cleanable;
        volatile long handle;
        volatile long[] images;

        GiveBack(Releaser releaser, Generation generation, int born) {
            this.releaser = releaser;
            this.generation = generation;
            this.born = born;
        }

        @Override
        public void run() {
            long h = handle;
            if (h == 0) {
                return;
            }
            try {
                if (generation == null || generation.value == born) {
                    releaser.release(h);
                }
            } finally {
                long[] shown = images;
                if (shown != null) {
                    NativeMemory.hide(shown);
                }
            }
        }
    }
}
