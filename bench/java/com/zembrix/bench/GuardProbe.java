package com.zembrix.bench;

import com.zembrix.core.basic_structures.NativeObject;

/** A native object that owns nothing real: what the ownership guard costs, alone. */
final class GuardProbe extends NativeObject {
    private static final Releaser NOTHING = handle -> { };

    private final long item;

    GuardProbe(long item) {
        own(() -> item, NOTHING, null);
        this.item = item;
    }

    /** The getter floor's call inside the guard, as every owning class makes its calls. */
    int guardedConfidence() {
        long h = acquire();
        try {
            return Floors.confidence(h);
        } finally {
            release();
        }
    }

    /** The same call without the guard. */
    int confidence() {
        return Floors.confidence(item);
    }

    /** An object with the same fields and nothing registered, for the cost of making one. */
    static final class Plain implements AutoCloseable {
        private final long item;
        private boolean closed;

        Plain(long item) {
            this.item = item;
        }

        long item() {
            return closed ? 0 : item;
        }

        @Override
        public void close() {
            closed = true;
        }
    }
}
