package com.zembrix.test;

import com.zembrix.core.basic_structures.ImageTag;

/** A tag of its own class that answers the type of a file or video-frame tag. */
public final class PosingImageTag extends ImageTag {
    private final int type;

    public PosingImageTag(int type) {
        this.type = type;
    }

    @Override
    public int getType() {
        return type;
    }
}
