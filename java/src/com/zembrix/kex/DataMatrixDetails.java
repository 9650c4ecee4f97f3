package com.zembrix.kex;

/** Details of a Data Matrix symbol; the SDK built here leaves them 0. */
public class DataMatrixDetails extends BarcodeDetails {
    /** The number of module rows. */
    public int rows;
    /** The number of module columns. */
    public int columns;
    /** The number of module rows of one data region. */
    public int dataRegionRows;
    /** The number of module columns of one data region. */
    public int dataRegionColumns;
    /** The number of data regions. */
    public int dataRegionNumber;

    /** Details with every field 0. */
    public DataMatrixDetails() {
    }
}
