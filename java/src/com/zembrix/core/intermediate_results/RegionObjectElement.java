package com.zembrix.core.intermediate_results;

/**
 * A region found in an image. It borrows the native element at {@code nativeElement}, which
 * stays valid only while the unit or result that delivered it does.
 */
public class RegionObjectElement {
    /** Address of the borrowed native element. */
    protected long nativeElement;

    protected RegionObjectElement(long nativeElement) {
        this.nativeElement = nativeElement;
    }
}
