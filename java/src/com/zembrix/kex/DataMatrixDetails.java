package com.zembrix.kex;

/** Details of a DataMatrix symbol. */
public class DataMatrixDetails extends BarcodeDetails {
    public int rows;
    public int columns;
    public int dataRegionRows;
    public int dataRegionColumns;
    public int dataRegionNumber;

    public DataMatrixDetails() {
    }
}
