/**
 * The basic structures of the SDK: images ({@link com.zembrix.core.basic_structures.ImageData})
 * and their tags, geometry (points, quadrilaterals, line segments, contours, corners, edges,
 * rectangles), captured-result items, image source adapters, and the base of every object that
 * owns a native one ({@link com.zembrix.core.basic_structures.NativeObject}).
 *
 * <p>An object that owns or counts a native object gives it back on {@code close()}, which is
 * safe twice and from any thread; use try-with-resources. One that is never closed is given back
 * once the garbage collector finds it unreachable. A closed object raises
 * {@link java.lang.NullPointerException} on use. The named codes of this package:
 * {@link com.zembrix.core.basic_structures.ImagePixelFormat},
 * {@link com.zembrix.core.basic_structures.ImageTagType},
 * {@link com.zembrix.core.basic_structures.ImageCaptureDistanceMode},
 * {@link com.zembrix.core.basic_structures.VideoFrameQuality},
 * {@link com.zembrix.core.basic_structures.BufferOverflowProtectionMode},
 * {@link com.zembrix.core.basic_structures.ColourChannelUsageType} and
 * {@link com.zembrix.core.basic_structures.CapturedResultItemType}.
 */
package com.zembrix.core.basic_structures;
