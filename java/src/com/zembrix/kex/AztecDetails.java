package com.zembrix.kex;

/** Details of an Aztec symbol. */
public class AztecDetails extends BarcodeDetails {
    public int rows;
    public int columns;
    /** The number of data layers; negative for a compact symbol. */
    public int layerNumber;

    public AztecDetails() {
    }
}
