package com.zembrix.core;

/**
 * What an intermediate result belongs to: its target region, task and section. An object made for a
 * callback also refers to the SDK's own record, but only until that callback returns; after that,
 * and for an object made in Java, the four fields are what counts.
 *
 * <p>Its fields are plain fields: not safe to change while another thread reads them.
 */
public final class IntermediateResultExtraInfo {
    /**
     * The name of the target region the result belongs to ("roi-" and the template name for the
     * router's captures).
     */
    public String targetROIDefName;
    /**
     * The name of the task that made the result ("task-" and the template name for the router's
     * captures).
     */
    public String taskName;
    /**
     * True for a section's whole result ({@code onTaskResultsReceived},
     * {@code onTargetROIResultsReceived}), false for a single unit.
     */
    public boolean isSectionLevelResult;
    /** The section the result belongs to, one of {@link SectionType}. */
    public int sectionType;

    // The SDK's record during a callback, else 0; other threads may read it.
    private volatile long nativeInfo;

    /** An extra info with no names, not section-level, of section {@link SectionType#ST_NULL}. */
    public IntermediateResultExtraInfo() {
    }

    /** Called by the bridge: a new object that refers to the native record at the address. */
    static IntermediateResultExtraInfo createFromIntermediateResultExtraInfo(long nativeInfo) {
        IntermediateResultExtraInfo info = new IntermediateResultExtraInfo();
        info.nativeInfo = nativeInfo;
        return info;
    }

    /** Called by the bridge: the native record the object refers to, or 0. */
    static long getNativeInfoFromIntermediateResultExtraInfo(IntermediateResultExtraInfo info) {
        return info.nativeInfo;
    }

    /** Called by the bridge, with 0 to detach the object once its callback has returned. */
    static void setNativeInfoToIntermediateResultExtraInfo(IntermediateResultExtraInfo info, long nativeInfo) {
        info.nativeInfo = nativeInfo;
    }

    @Override
    public String toString() {
        return "IntermediateResultExtraInfo[targetROIDefName=" + targetROIDefName + ", taskName="
                + taskName + ", isSectionLevelResult=" + isSectionLevelResult + ", sectionType="
                + sectionType + "]";
    }
}
