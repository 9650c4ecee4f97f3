package com.zembrix.core.basic_structures;

import java.util.Objects;

/** How PDF pages are read into images; compared by value. Starts with the SDK's defaults. */
public class PDFReadingParameter {
    /** The SDK's PDF reading mode code. */
    public int mode = 2;
    public int dpi = 300;
    /** The SDK's raster data source code. */
    public int rasterDataSource = 0;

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
