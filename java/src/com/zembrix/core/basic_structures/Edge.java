package com.zembrix.core.basic_structures;

/** An edge between two corners. */
public class Edge {
    public Corner startCorner;
    public Corner endCorner;

    public Edge() {
    }
}
