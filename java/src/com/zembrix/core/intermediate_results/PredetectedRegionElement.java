package com.zembrix.core.intermediate_results;

/** A region found before the main search; borrowed like its base. */
public class PredetectedRegionElement extends RegionObjectElement {
    PredetectedRegionElement(long nativeElement) {
        super(nativeElement);
    }
}
