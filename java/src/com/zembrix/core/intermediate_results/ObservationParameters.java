package com.zembrix.core.intermediate_results;


/**
 * Which units and tasks an intermediate-result receiver observes: every unit type is observed and
 * none is only for input until set; a task is observed once added. It borrows the native parameters
 * of its receiver: once the receiver is closed, every use raises {@link NullPointerException}. Unit
 * types are masks of {@link IntermediateResultUnitType} bits.
 *
 * <p>Safe to use from several threads.
 */
public final class ObservationParameters {
    /** Address of the borrowed native parameters. */
    private final long instance;
    // The receiver whose parameters these are, guarded around every call so that closing it
    // cannot free them under one; null for parameters that nothing owns on the Java side.
    private volatile AbstractIntermediateResultReceiver owner;

    ObservationParameters(long instance) {
        this.instance = instance;
    }

    void lentBy(AbstractIntermediateResultReceiver receiver) {
        owner = receiver;
    }

    private long enter() {
        if (owner == null) {
            return instance;
        }
        return owner.enter() == 0 ? 0 : instance;
    }

    private void leave() {
        if (owner != null) {
            owner.leave();
        }
    }

    /**
     * Sets the unit types the receiver gets.
     *
     * @param types a mask of {@link IntermediateResultUnitType} bits
     */
    public void setObservedResultUnitTypes(long types) {
        long h = enter();
        try {
            nativeSetObservedResultUnitTypes(h, types);
        } finally {
            leave();
        }
    }

    /**
     * The unit types the receiver gets.
     *
     * @return a mask of {@link IntermediateResultUnitType} bits; every bit until set
     */
    public long getObservedResultUnitTypes() {
        long h = enter();
        try {
            return nativeGetObservedResultUnitTypes(h);
        } finally {
            leave();
        }
    }

    /**
     * Whether the receiver gets units of a type.
     *
     * @param type one of {@link IntermediateResultUnitType}
     * @return the answer
     */
    public boolean isResultUnitTypeObserved(long type) {
        long h = enter();
        try {
            return nativeIsResultUnitTypeObserved(h, type);
        } finally {
            leave();
        }
    }

    /**
     * Observes a task: the receiver gets its units ("task-" and the template name for the router's
     * captures).
     *
     * @param taskName the task's name; null changes nothing
     */
    public void addObservedTask(String taskName) {
        long h = enter();
        try {
            nativeAddObservedTask(h, taskName);
        } finally {
            leave();
        }
    }

    /**
     * Observes a task no more.
     *
     * @param taskName the task's name; null changes nothing
     */
    public void removeObservedTask(String taskName) {
        long h = enter();
        try {
            nativeRemoveObservedTask(h, taskName);
        } finally {
            leave();
        }
    }

    /**
     * Whether a task is observed.
     *
     * @param taskName the task's name
     * @return false for null
     */
    public boolean isTaskObserved(String taskName) {
        long h = enter();
        try {
            return nativeIsTaskObserved(h, taskName);
        } finally {
            leave();
        }
    }

    /**
     * Sets the unit types that are only taken as input, kept for the SDK.
     *
     * @param types a mask of {@link IntermediateResultUnitType} bits
     */
    public void setResultUnitTypesOnlyForInput(long types) {
        long h = enter();
        try {
            nativeSetResultUnitTypesOnlyForInput(h, types);
        } finally {
            leave();
        }
    }

    /**
     * The unit types that are only taken as input.
     *
     * @return a mask of {@link IntermediateResultUnitType} bits; none until set
     */
    public long getResultUnitTypesOnlyForInput() {
        long h = enter();
        try {
            return nativeGetResultUnitTypesOnlyForInput(h);
        } finally {
            leave();
        }
    }

    /**
     * Whether units of a type are only taken as input.
     *
     * @param type one of {@link IntermediateResultUnitType}
     * @return the answer
     */
    public boolean isResultUnitTypeOnlyForInput(long type) {
        long h = enter();
        try {
            return nativeIsResultUnitTypeOnlyForInput(h, type);
        } finally {
            leave();
        }
    }

    static native void nativeSetObservedResultUnitTypes(long instance, long types);

    static native long nativeGetObservedResultUnitTypes(long instance);

    static native boolean nativeIsResultUnitTypeObserved(long instance, long type);

    static native void nativeAddObservedTask(long instance, String taskName);

    static native void nativeRemoveObservedTask(long instance, String taskName);

    static native boolean nativeIsTaskObserved(long instance, String taskName);

    static native void nativeSetResultUnitTypesOnlyForInput(long instance, long types);

    static native long nativeGetResultUnitTypesOnlyForInput(long instance);

    static native boolean nativeIsResultUnitTypeOnlyForInput(long instance, long type);
}
