/**
 * The router ({@link com.zembrix.pul.OrvantaRouter}): it captures images from files, bytes or
 * {@link com.zembrix.core.basic_structures.ImageData} with its settings templates and answers a
 * {@link com.zembrix.pul.CapturedResult}, or captures continuously from an image source and hands
 * each result to the receivers, filters and listeners registered with it, on its own threads
 * ({@link com.zembrix.pul.CaptureState}, {@link com.zembrix.pul.ImageSourceState}).
 *
 * <h2 id="settings-templates">Settings templates</h2>
 *
 * <p>A router captures with one of its templates: the one a capture names, else the capturing
 * template ({@link com.zembrix.pul.OrvantaRouter#switchCapturingTemplate}). A new router, and one
 * after {@link com.zembrix.pul.OrvantaRouter#resetSettings()}, holds the four built-in templates
 * below; the first is the capturing template. Every capture of this build reads barcodes, whichever
 * template it runs: text lines and documents are not recognised here, so no template makes their
 * results.
 *
 * <table class="striped">
 * <caption>The built-in templates</caption>
 * <thead>
 * <tr><th scope="col">Name</th><th scope="col">Sets</th><th scope="col">Meant for</th></tr>
 * </thead>
 * <tbody>
 * <tr><td>{@code Default}</td><td>nothing: every parameter at its default</td>
 *     <td>reading the barcodes of every format</td></tr>
 * <tr><td>{@code ReadBarcodes}</td><td>{@code "MaxParallelTasks": 2}</td>
 *     <td>reading barcodes, continuous capturing on two threads</td></tr>
 * <tr><td>{@code ReadTextLines}</td><td>{@code "Timeout": 20000}</td>
 *     <td>text lines, which take longer; here it reads barcodes</td></tr>
 * <tr><td>{@code NormalizeDocument}</td><td>{@code "OutputOriginalImage": 1}</td>
 *     <td>documents, handed back with the image they came from; here it reads barcodes</td></tr>
 * </tbody>
 * </table>
 *
 * <p>{@link com.zembrix.pul.OrvantaRouter#initSettings} and
 * {@link com.zembrix.pul.OrvantaRouter#initSettingsFromFile} replace every template with those of
 * JSON text of at most 16 MiB: an object whose {@code "Templates"} array holds one object per
 * template, each with a {@code "Name"} (not empty, at most 1023 bytes, without U+0000, used once)
 * and any of the parameters below; a parameter left out takes its default.
 * {@link com.zembrix.pul.OrvantaRouter#outputSettings(String, boolean)} writes them back, the
 * defaults too when asked. For example:
 *
 * <pre>{@code
 * {"Templates": [{"Name": "Labels", "Timeout": 2000,
 *                 "RegionOfInterest": {"Points": [0, 50, 100, 50, 100, 100, 0, 100]},
 *                 "BarcodeReaderSettings": {"BarcodeFormatIds": ["BF_CODE_128", "BF_QR_CODE"],
 *                                           "EanUpcAddOn": "Read"}}]}
 * }</pre>
 *
 * <p>A value of the wrong type, out of range or of the wrong length raises
 * {@link com.zembrix.pul.OrvantaException} naming the parameter and its template
 * ({@link com.zembrix.core.ErrorCode#EC_JSON_TYPE_INVALID},
 * {@link com.zembrix.core.ErrorCode#EC_JSON_VALUE_INVALID}), and the templates stay as they were. A
 * key that is not listed is dropped, and the settings are taken with the warning
 * {@link com.zembrix.core.ErrorCode#EC_UNSUPPORTED_JSON_KEY_WARNING}; a model that no model buffer
 * holds gives {@link com.zembrix.core.ErrorCode#EC_MODEL_FILE_NOT_FOUND_WARNING}.
 *
 * <p>Most parameters are also the fields of a template's simplified settings
 * ({@link com.zembrix.pul.OrvantaRouter#getSimplifiedSettings},
 * {@link com.zembrix.pul.OrvantaRouter#updateSettings}), named in the last column;
 * {@code "Code39ExtendedMode"}, {@code "EanUpcAddOn"} and {@code "ModelNames"} are set only in
 * settings text, and an update keeps them.
 *
 * <table class="striped">
 * <caption>The parameters of a template</caption>
 * <thead>
 * <tr><th scope="col">Key</th><th scope="col">Type and values</th><th scope="col">Default</th>
 *     <th scope="col">What it does</th><th scope="col">Simplified settings</th></tr>
 * </thead>
 * <tbody>
 * <tr><td>{@code "Timeout"}</td><td>integer &ge; 0</td><td>10000</td>
 *     <td>how long a capture may work, in milliseconds: a result past it carries
 *     {@link com.zembrix.core.ErrorCode#EC_TIMEOUT} (the field tells the rest)</td>
 *     <td>{@link com.zembrix.pul.SimplifiedOrvantaSettings#timeout}</td></tr>
 * <tr><td>{@code "MaxParallelTasks"}</td><td>integer &ge; 0</td><td>4</td>
 *     <td>worker threads of continuous capturing</td>
 *     <td>{@link com.zembrix.pul.SimplifiedOrvantaSettings#maxParallelTasks}</td></tr>
 * <tr><td>{@code "OutputOriginalImage"}</td><td>0 or 1</td><td>0</td>
 *     <td>1: each result holds the image captured (those of a multi-page capture while they fit
 *     512 MiB: {@link com.zembrix.pul.OrvantaRouter#captureMultiPages(String)})</td>
 *     <td>{@link com.zembrix.pul.SimplifiedOrvantaSettings#outputOriginalImage}</td></tr>
 * <tr><td>{@code "MinImageCaptureInterval"}</td><td>integer &ge; 0</td><td>0</td>
 *     <td>milliseconds between two images that continuous capturing takes</td>
 *     <td>{@link com.zembrix.pul.SimplifiedOrvantaSettings#minImageCaptureInterval}</td></tr>
 * <tr><td>{@code "RegionOfInterest"}</td><td>object of the three below</td><td></td>
 *     <td>where barcodes are read</td><td></td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "Points"}</td><td>exactly 8 integers: x and y of four points</td>
 *     <td>{@code [0, 0, 100, 0, 100, 100, 0, 100]}</td><td>the region's corners</td>
 *     <td>{@link com.zembrix.pul.SimplifiedOrvantaSettings#roi}</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "MeasuredInPercentage"}</td><td>0 or 1</td><td>1</td>
 *     <td>1: the points are percent of the width and height (0 to 100); 0: pixels (&ge; 0)</td>
 *     <td>{@link com.zembrix.pul.SimplifiedOrvantaSettings#roiMeasuredInPercentage}</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "Id"}</td><td>integer</td><td>0</td><td>kept</td>
 *     <td>the region's id</td></tr>
 * <tr><td>{@code "BarcodeReaderSettings"}</td><td>object of the parameters below</td><td></td>
 *     <td>how barcodes are read</td>
 *     <td>{@link com.zembrix.pul.SimplifiedOrvantaSettings#barcodeSettings}</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "BarcodeFormatIds"}</td>
 *     <td>array of format names ({@code "BF_ALL"}, {@code "BF_ONED"}, {@code "BF_QR_CODE"}: the
 *     constants of {@link com.zembrix.kex.BarcodeFormat}), or a 64-bit mask</td>
 *     <td>{@code ["BF_ALL"]}</td><td>the formats read</td>
 *     <td>{@link com.zembrix.kex.SimplifiedBarcodeReaderSettings#barcodeFormatIds}</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "ExpectedBarcodesCount"}</td><td>integer &ge; 0</td><td>0</td>
 *     <td>at most this many barcodes per image (0: any number)</td>
 *     <td>{@link com.zembrix.kex.SimplifiedBarcodeReaderSettings#expectedBarcodesCount}</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "MinResultConfidence"}</td><td>0 to 100</td><td>0</td>
 *     <td>barcodes of lower confidence are dropped (this build reads every one at 100)</td>
 *     <td>{@link com.zembrix.kex.SimplifiedBarcodeReaderSettings#minResultConfidence}</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "MinBarcodeTextLength"}</td><td>integer &ge; 0</td><td>0</td>
 *     <td>barcodes of fewer characters are dropped</td>
 *     <td>{@link com.zembrix.kex.SimplifiedBarcodeReaderSettings#minBarcodeTextLength}</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "BarcodeTextRegExPattern"}</td>
 *     <td>regular expression (RE2), at most 255 bytes</td><td>{@code ""}</td>
 *     <td>barcodes whose whole text it does not match are dropped; empty: none</td>
 *     <td>{@link com.zembrix.kex.SimplifiedBarcodeReaderSettings#barcodeTextRegExPattern}</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "ScaleDownThreshold"}</td><td>integer &ge; 0</td><td>2300</td>
 *     <td>a region whose shorter side is longer is scaled down to it before it is read (0:
 *     never)</td>
 *     <td>{@link com.zembrix.kex.SimplifiedBarcodeReaderSettings#scaleDownThreshold}</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "MaxThreadsInOneTask"}</td><td>integer &ge; 0</td><td>4</td>
 *     <td>kept</td>
 *     <td>{@link com.zembrix.kex.SimplifiedBarcodeReaderSettings#maxThreadsInOneTask}</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "GrayscaleTransformationModes"},
 *     {@code "GrayscaleEnhancementModes"}, {@code "LocalizationModes"}</td>
 *     <td>up to 8 integers each</td><td>all 0</td><td>kept</td>
 *     <td>the arrays of the same names</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "DeblurModes"}</td><td>up to 10 integers</td><td>all 0</td>
 *     <td>kept</td><td>{@link com.zembrix.kex.SimplifiedBarcodeReaderSettings#deblurModes}</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "Code39ExtendedMode"}</td><td>0 or 1</td><td>0</td>
 *     <td>1: Code 39 is read as full ASCII ({@code +A} is {@code a})</td><td>none</td></tr>
 * <tr><td>&nbsp;&nbsp;{@code "EanUpcAddOn"}</td>
 *     <td>{@code "Ignore"}, {@code "Read"} or {@code "Require"}</td><td>{@code "Ignore"}</td>
 *     <td>the 2 or 5 digit add-on of EAN and UPC codes: left unread; read where there (its digits
 *     join the text after a space); or required (codes without one are dropped)</td>
 *     <td>none</td></tr>
 * <tr><td>{@code "LabelRecognizerSettings"}</td>
 *     <td>object of {@code "GrayscaleTransformationModes"}, {@code "GrayscaleEnhancementModes"} (up
 *     to 8 integers), {@code "CharacterModelName"} (at most 63 bytes), {@code "LineStringRegExPattern"}
 *     (at most 1023 bytes), {@code "MaxThreadsInOneTask"} and {@code "ScaleDownThreshold"} (integers
 *     &ge; 0)</td>
 *     <td>0, {@code ""}, 4 and 2300</td><td>kept</td>
 *     <td>{@link com.zembrix.pul.SimplifiedOrvantaSettings#labelSettings}</td></tr>
 * <tr><td>{@code "DocumentNormalizerSettings"}</td>
 *     <td>object of {@code "GrayscaleTransformationModes"}, {@code "GrayscaleEnhancementModes"} (up
 *     to 8 integers), {@code "ColourMode"} (integer), {@code "PageSize"} (up to 2 integers &ge; 0),
 *     {@code "Brightness"} and {@code "Contrast"} (-100 to 100), {@code "MaxThreadsInOneTask"},
 *     {@code "ScaleDownThreshold"}, {@code "ExpectedDocumentsCount"} (integers &ge; 0) and
 *     {@code "MinQuadrilateralAreaRatio"} (0 to 100)</td>
 *     <td>0, 4 for {@code "MaxThreadsInOneTask"} and 2300 for {@code "ScaleDownThreshold"}</td>
 *     <td>kept</td>
 *     <td>{@link com.zembrix.pul.SimplifiedOrvantaSettings#documentSettings}</td></tr>
 * <tr><td>{@code "ModelNames"}</td><td>array of names, not empty, without U+0000</td>
 *     <td>{@code []}</td><td>the models the template needs
 *     ({@link com.zembrix.pul.OrvantaRouter#appendModelBuffer})</td><td>none</td></tr>
 * </tbody>
 * </table>
 */
package com.zembrix.pul;
