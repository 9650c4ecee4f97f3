package com.zembrix.core.intermediate_results;


/**
 * Which units and tasks an intermediate-result receiver observes. It borrows the native
 * parameters of its receiver, which must outlive it. Unit types are masks of
 * {@link IntermediateResultUnitType} bits.
 */
public final class ObservationParameters {
    /** Address of the borrowed native parameters. */
    private final long instance;

    ObservationParameters(long instance) {
        this.instance = instance;
    }

    public void setObservedResultUnitTypes(long types) {
        nativeSetObservedResultUnitTypes(instance, types);
    }

    public long getObservedResultUnitTypes() {
        return nativeGetObservedResultUnitTypes(instance);
    }

    public boolean isResultUnitTypeObserved(long type) {
        return nativeIsResultUnitTypeObserved(instance, type);
    }

    public void addObservedTask(String taskName) {
        nativeAddObservedTask(instance, taskName);
    }

    public void removeObservedTask(String taskName) {
        nativeRemoveObservedTask(instance, taskName);
    }

    public boolean isTaskObserved(String taskName) {
        return nativeIsTaskObserved(instance, taskName);
    }

    public void setResultUnitTypesOnlyForInput(long types) {
        nativeSetResultUnitTypesOnlyForInput(instance, types);
    }

    public long getResultUnitTypesOnlyForInput() {
        return nativeGetResultUnitTypesOnlyForInput(instance);
    }

    public boolean isResultUnitTypeOnlyForInput(long type) {
        return nativeIsResultUnitTypeOnlyForInput(instance, type);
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
