/**
 * The barcode reader's intermediate results: candidate zones, localized and decoded barcodes and
 * their readings ({@link com.zembrix.kex.intermediate_results.ExtendedBarcodeResultType}), and
 * the barcode images it made, delivered to a {@link com.zembrix.pul.IntermediateResultReceiver}.
 */
package com.zembrix.kex.intermediate_results;
