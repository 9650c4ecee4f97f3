package com.zembrix.core.basic_structures;

/** An edge between two corners. The edge owns its corners: {@link #close()} closes them. */
public class Edge implements AutoCloseable {
    public Corner startCorner;
    public Corner endCorner;

    public Edge() {
    }

    /** Closes the two corners; later calls do nothing. */
    @Override
    public void close() {
        if (startCorner != null) {
            startCorner.close();
        }
        if (endCorner != null) {
            endCorner.close();
        }
    }
}
