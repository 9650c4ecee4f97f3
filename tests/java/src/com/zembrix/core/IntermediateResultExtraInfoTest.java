package com.zembrix.core;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.Test;

class IntermediateResultExtraInfoTest {
    @Test
    void anInfoMadeForACallbackRefersToItsRecordUntilDetached() {
        IntermediateResultExtraInfo info =
                IntermediateResultExtraInfo.createFromIntermediateResultExtraInfo(0x1234L);
        assertEquals(0x1234L, IntermediateResultExtraInfo.getNativeInfoFromIntermediateResultExtraInfo(info));
        IntermediateResultExtraInfo.setNativeInfoToIntermediateResultExtraInfo(info, 0);
        assertEquals(0L, IntermediateResultExtraInfo.getNativeInfoFromIntermediateResultExtraInfo(info));
    }

    @Test
    void anInfoMadeInJavaRefersToNoRecord() {
        assertEquals(0L, IntermediateResultExtraInfo.getNativeInfoFromIntermediateResultExtraInfo(
                new IntermediateResultExtraInfo()));
    }
}
