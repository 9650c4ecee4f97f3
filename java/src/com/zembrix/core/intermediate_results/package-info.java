/**
 * The intermediate results of a capture, as the core makes them: units (images, contours, line
 * segments, regions, text zones), the region elements they hold, and the observation parameters
 * that tell a receiver which units it gets. A receiver of them is a
 * {@link com.zembrix.pul.IntermediateResultReceiver}.
 *
 * <p>A unit or element holds a counted reference on its native object and stays usable after the
 * callback that delivered it, until it is closed. The named codes of this package:
 * {@link com.zembrix.core.intermediate_results.IntermediateResultUnitType},
 * {@link com.zembrix.core.intermediate_results.TransformMatrixType} and
 * {@link com.zembrix.core.intermediate_results.RegionObjectElementType}.
 */
package com.zembrix.core.intermediate_results;
