package com.zembrix.kex;

/** Details of an Aztec symbol; the SDK built here leaves them 0. */
public class AztecDetails extends BarcodeDetails {
    /** The number of module rows. */
    public int rows;
    /** The number of module columns. */
    public int columns;
    /** The number of data layers; negative for a compact symbol. */
    public int layerNumber;

    /** Details with every field 0. */
    public AztecDetails() {
    }
}
