package com.zembrix.exithooks;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.utility.ProactiveImageSourceAdapter;

/** What the exiting programs capture: blank images, on four workers. */
final class Blank {
    static final String SETTINGS = "{\"Templates\":[{\"Name\":\"Blank\",\"MaxParallelTasks\":4}]}";
    static final String TEMPLATE = "Blank";
    static final int SIDE = 16;

    private Blank() {
    }

    /** Fetches blank images on the SDK's fetching thread for as long as it fetches. */
    static class Fetching extends ProactiveImageSourceAdapter {
        @Override
        protected ImageData fetchImage() {
            return new ImageData(new byte[SIDE * SIDE], SIDE, SIDE, SIDE, ImagePixelFormat.IPF_GRAYSCALED, 0, null);
        }
    }
}
