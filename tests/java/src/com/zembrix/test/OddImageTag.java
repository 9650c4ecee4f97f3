package com.zembrix.test;

import com.zembrix.core.basic_structures.ImageTag;

/** A tag whose type is neither a file nor a video frame. */
public final class OddImageTag extends ImageTag {
    @Override
    public int getType() {
        return 2;
    }
}
