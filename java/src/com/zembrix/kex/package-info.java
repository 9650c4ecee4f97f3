/**
 * Barcode reading: the decoded barcodes of a capture
 * ({@link com.zembrix.kex.DecodedBarcodesResult}, {@link com.zembrix.kex.BarcodeResultItem}),
 * their formats ({@link com.zembrix.kex.BarcodeFormat}) and format details, and the barcode
 * part of a router's simplified settings.
 */
package com.zembrix.kex;
