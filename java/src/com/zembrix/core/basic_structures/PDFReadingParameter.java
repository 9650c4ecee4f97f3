package com.zembrix.core.basic_structures;

import java.util.Objects;

/**
 * How PDF pages are read into images; compared by value. Starts with the SDK's defaults. Its fields
 * are plain fields: not safe to change while another thread reads them.
 */
public class PDFReadingParameter {
    /**
     * The reading mode: 2 (the default) renders each page as an image; the SDK keeps other values
     * as given.
     */
    public int mode = 2;
    /** The resolution pages are rendered at, in dots per inch; at least 1. */
    public int dpi = 300;
    /** The SDK's raster data source; kept as given, 0 by default. */
    public int rasterDataSource = 0;

    /** The defaults: mode 2 at 300 dpi. */
    public PDFReadingParameter() {
    }

    @Override
    public boolean equals(Object other) {
        if (this == other) {
            return true;
        }
        if (other == null || other.getClass() != getClass()) {
            return false;
        }
        PDFReadingParameter parameter = (PDFReadingParameter) other;
        return mode == parameter.mode && dpi == parameter.dpi
                && rasterDataSource == parameter.rasterDataSource;
    }

    @Override
    public int hashCode() {
        return Objects.hash(mode, dpi, rasterDataSource);
    }

    @Override
    public String toString() {
        return "PDFReadingParameter[mode=" + mode + ", dpi=" + dpi + ", rasterDataSource="
                + rasterDataSource + "]";
    }
}
