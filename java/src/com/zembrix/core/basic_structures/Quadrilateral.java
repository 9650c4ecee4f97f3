package com.zembrix.core.basic_structures;

/** A four-sided polygon given by its four corner points, in order, with an id. */
public class Quadrilateral {
    /** The four corner points; an element stays null until it is set. */
    public Point[] points = new Point[4];
    public int id;

    public Quadrilateral() {
    }
}
