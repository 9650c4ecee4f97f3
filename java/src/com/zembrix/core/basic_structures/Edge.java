package com.zembrix.core.basic_structures;

/**
 * An edge between two corners. The edge owns its corners: {@link #close()} closes them. Its fields
 * are plain fields: not safe to change while another thread uses it.
 */
public class Edge implements AutoCloseable {
    /** The corner the edge starts at. */
    public Corner startCorner;
    /** The corner the edge ends at. */
    public Corner endCorner;

    /** An edge with no corners. */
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
