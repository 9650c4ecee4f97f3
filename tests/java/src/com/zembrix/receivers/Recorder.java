package com.zembrix.receivers;

import com.zembrix.core.IntermediateResultExtraInfo;
import com.zembrix.core.intermediate_results.ColourImageUnit;
import com.zembrix.core.intermediate_results.GrayscaleImageUnit;
import com.zembrix.core.intermediate_results.IntermediateResult;
import com.zembrix.core.intermediate_results.IntermediateResultUnit;
import com.zembrix.kex.intermediate_results.DecodedBarcodesUnit;
import com.zembrix.kex.intermediate_results.LocalizedBarcodesUnit;
import com.zembrix.pul.IntermediateResultReceiver;
import java.util.ArrayList;
import java.util.List;

/** Records what it is handed; keeps the units, results and infos to look at them afterwards. */
class Recorder extends IntermediateResultReceiver {
    /** One callback: the method, what the info said, and the thread it ran on. */
    static final class Seen {
        final String method;
        final String roi;
        final String task;
        final boolean sectionLevel;
        final int section;
        final Thread thread;

        Seen(String method, IntermediateResultExtraInfo info) {
            this.method = method;
            this.roi = info.targetROIDefName;
            this.task = info.taskName;
            this.sectionLevel = info.isSectionLevelResult;
            this.section = info.sectionType;
            this.thread = Thread.currentThread();
        }

        @Override
        public String toString() {
            return method + "/" + section;
        }
    }

    final List<Seen> seen = new ArrayList<>();
    final List<IntermediateResultUnit> units = new ArrayList<>();
    final List<IntermediateResult> results = new ArrayList<>();
    final List<IntermediateResultExtraInfo> infos = new ArrayList<>();
    /** The callback that throws, or null. */
    volatile String throwIn;

    private synchronized void record(String method, Object argument, IntermediateResultExtraInfo info) {
        seen.add(new Seen(method, info));
        infos.add(info);
        if (argument instanceof IntermediateResultUnit) {
            units.add((IntermediateResultUnit) argument);
        } else if (argument instanceof IntermediateResult) {
            results.add((IntermediateResult) argument);
        }
        if (method.equals(throwIn)) {
            throw new IllegalStateException("thrown by " + method + " on purpose");
        }
    }

    synchronized List<String> methods() {
        List<String> names = new ArrayList<>();
        for (Seen each : seen) {
            names.add(each.toString());
        }
        return names;
    }

    synchronized void closeUnits() {
        units.forEach(IntermediateResultUnit::close);
    }

    @Override
    public void onTaskResultsReceived(IntermediateResult result, IntermediateResultExtraInfo info) {
        // The results hold the units of their section while they are lent.
        if (result.getCount() <= 0) {
            throw new AssertionError("an empty section result");
        }
        record("task", result, info);
    }

    @Override
    public void onTargetROIResultsReceived(IntermediateResult result, IntermediateResultExtraInfo info) {
        record("roi", result, info);
    }

    @Override
    public void onColourImageUnitReceived(ColourImageUnit unit, IntermediateResultExtraInfo info) {
        record("colour", unit, info);
    }

    @Override
    public void onGrayscaleImageUnitReceived(GrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
        record("grayscale", unit, info);
    }

    @Override
    public void onLocalizedBarcodesReceived(LocalizedBarcodesUnit unit, IntermediateResultExtraInfo info) {
        record("localized", unit, info);
    }

    @Override
    public void onDecodedBarcodesReceived(DecodedBarcodesUnit unit, IntermediateResultExtraInfo info) {
        record("decoded", unit, info);
    }
}
