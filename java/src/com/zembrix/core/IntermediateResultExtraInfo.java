package com.zembrix.core;

/**
 * What an intermediate result belongs to. An object made for a callback also refers to the
 * SDK's own record, but only until that callback returns; after that, and for an object made in
 * Java, the four fields are what counts.
 */
public final class IntermediateResultExtraInfo {
    public String targetROIDefName;
    public String taskName;
    public boolean isSectionLevelResult;
    /** The SDK's section type code. */
    public int sectionType;

    // The SDK's record during a callback, else 0; other threads may read it.
    private volatile long nativeInfo;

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
