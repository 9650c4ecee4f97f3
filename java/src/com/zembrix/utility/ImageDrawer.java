package com.zembrix.utility;

import com.zembrix.core.basic_structures.Contour;
import com.zembrix.core.basic_structures.Corner;
import com.zembrix.core.basic_structures.Edge;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.LineSegment;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;

/**
 * Draws shapes on a copy of an image through the SDK's utility library and returns the copy, an
 * image whose pixels stay in native memory ({@code IPF_ARGB_8888} for an image with alpha, else
 * {@code IPF_RGB_888}); the given image is not changed. Lines are 8-connected, without
 * anti-aliasing. The colour is {@code 0xAARRGGBB}, opaque red ({@code 0xFFFF0000}) unless given;
 * the thickness 1 unless given. A shape that cannot be read raises its exception and nothing is
 * drawn. A closed object raises {@link NullPointerException}.
 *
 * <p>Stateless: safe to use from several threads.
 */
public final class ImageDrawer extends NativeObject {
    @FunctionalInterface
    private interface Draw<T> {
        ImageData draw(long instance, ImageData image, T[] shapes, int colour, int thickness, int count);
    }

    /** An object of the SDK's drawer; close it when done. */
    public ImageDrawer() {
        own(ImageDrawer::create, ImageDrawer::nativeDestroyInstance, null);
    }

    private static long create() {
        NativeLibrary.load();
        return nativeCreateInstance();
    }

    // The count tells the bridge which of colour and thickness were given (3: neither).
    private <T> ImageData draw(Draw<T> draw, ImageData image, T[] shapes, int colour, int thickness, int count) {
        long h = acquire();
        acquire(image);
        NativeObject[] parts = acquireGeometry(shapes);
        try {
            return draw.draw(h, image, shapes, colour, thickness, count);
        } finally {
            releaseAll(parts);
            release(image);
            release();
        }
    }

    /**
     * The image with the quadrilaterals drawn on it in red, 1 pixel thick, each drawn closed.
     *
     * @param image the image
     * @param quads the shapes; the caller keeps them
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, Quadrilateral[] quads) {
        return draw(ImageDrawer::nativeDrawOnImageQuads, image, quads, 0, 0, 3);
    }

    /**
     * The image with the quadrilaterals drawn on it in a colour, 1 pixel thick, each drawn closed.
     *
     * @param image the image
     * @param quads the shapes; the caller keeps them
     * @param colour {@code 0xAARRGGBB}
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, Quadrilateral[] quads, int colour) {
        return draw(ImageDrawer::nativeDrawOnImageQuads, image, quads, colour, 0, 4);
    }

    /**
     * The image with the quadrilaterals drawn on it in a colour and thickness, each drawn closed.
     *
     * @param image the image
     * @param quads the shapes; the caller keeps them
     * @param colour {@code 0xAARRGGBB}
     * @param thickness pixels across, 1 to 65535
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, Quadrilateral[] quads, int colour, int thickness) {
        return draw(ImageDrawer::nativeDrawOnImageQuads, image, quads, colour, thickness, 5);
    }

    /**
     * The image with the line segments drawn on it in red, 1 pixel thick.
     *
     * @param image the image
     * @param lines the shapes; the caller keeps them
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, LineSegment[] lines) {
        return draw(ImageDrawer::nativeDrawOnImageLines, image, lines, 0, 0, 3);
    }

    /**
     * The image with the line segments drawn on it in a colour, 1 pixel thick.
     *
     * @param image the image
     * @param lines the shapes; the caller keeps them
     * @param colour {@code 0xAARRGGBB}
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, LineSegment[] lines, int colour) {
        return draw(ImageDrawer::nativeDrawOnImageLines, image, lines, colour, 0, 4);
    }

    /**
     * The image with the line segments drawn on it in a colour and thickness.
     *
     * @param image the image
     * @param lines the shapes; the caller keeps them
     * @param colour {@code 0xAARRGGBB}
     * @param thickness pixels across, 1 to 65535
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, LineSegment[] lines, int colour, int thickness) {
        return draw(ImageDrawer::nativeDrawOnImageLines, image, lines, colour, thickness, 5);
    }

    /**
     * The image with the contours drawn on it in red, 1 pixel thick, each drawn closed.
     *
     * @param image the image
     * @param contours the shapes; the caller keeps them
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, Contour[] contours) {
        return draw(ImageDrawer::nativeDrawOnImageContours, image, contours, 0, 0, 3);
    }

    /**
     * The image with the contours drawn on it in a colour, 1 pixel thick, each drawn closed.
     *
     * @param image the image
     * @param contours the shapes; the caller keeps them
     * @param colour {@code 0xAARRGGBB}
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, Contour[] contours, int colour) {
        return draw(ImageDrawer::nativeDrawOnImageContours, image, contours, colour, 0, 4);
    }

    /**
     * The image with the contours drawn on it in a colour and thickness, each drawn closed.
     *
     * @param image the image
     * @param contours the shapes; the caller keeps them
     * @param colour {@code 0xAARRGGBB}
     * @param thickness pixels across, 1 to 65535
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, Contour[] contours, int colour, int thickness) {
        return draw(ImageDrawer::nativeDrawOnImageContours, image, contours, colour, thickness, 5);
    }

    /**
     * The image with the corners drawn on it in red, 1 pixel thick, each drawn as its two lines.
     *
     * @param image the image
     * @param corners the shapes; the caller keeps them
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, Corner[] corners) {
        return draw(ImageDrawer::nativeDrawOnImageCorners, image, corners, 0, 0, 3);
    }

    /**
     * The image with the corners drawn on it in a colour, 1 pixel thick, each drawn as its two
     * lines.
     *
     * @param image the image
     * @param corners the shapes; the caller keeps them
     * @param colour {@code 0xAARRGGBB}
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, Corner[] corners, int colour) {
        return draw(ImageDrawer::nativeDrawOnImageCorners, image, corners, colour, 0, 4);
    }

    /**
     * The image with the corners drawn on it in a colour and thickness, each drawn as its two
     * lines.
     *
     * @param image the image
     * @param corners the shapes; the caller keeps them
     * @param colour {@code 0xAARRGGBB}
     * @param thickness pixels across, 1 to 65535
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, Corner[] corners, int colour, int thickness) {
        return draw(ImageDrawer::nativeDrawOnImageCorners, image, corners, colour, thickness, 5);
    }

    /**
     * The image with the edges drawn on it in red, 1 pixel thick, each drawn as the line between
     * its corners' intersections.
     *
     * @param image the image
     * @param edges the shapes; the caller keeps them
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, Edge[] edges) {
        return draw(ImageDrawer::nativeDrawOnImageEdges, image, edges, 0, 0, 3);
    }

    /**
     * The image with the edges drawn on it in a colour, 1 pixel thick, each drawn as the line
     * between its corners' intersections.
     *
     * @param image the image
     * @param edges the shapes; the caller keeps them
     * @param colour {@code 0xAARRGGBB}
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, Edge[] edges, int colour) {
        return draw(ImageDrawer::nativeDrawOnImageEdges, image, edges, colour, 0, 4);
    }

    /**
     * The image with the edges drawn on it in a colour and thickness, each drawn as the line
     * between its corners' intersections.
     *
     * @param image the image
     * @param edges the shapes; the caller keeps them
     * @param colour {@code 0xAARRGGBB}
     * @param thickness pixels across, 1 to 65535
     * @return the new image; null for an image that cannot be read or a thickness outside 1 to
     *   65535
     */
    public ImageData drawOnImage(ImageData image, Edge[] edges, int colour, int thickness) {
        return draw(ImageDrawer::nativeDrawOnImageEdges, image, edges, colour, thickness, 5);
    }

    private static native long nativeCreateInstance();

    private static native void nativeDestroyInstance(long instance);

    private static native ImageData nativeDrawOnImageQuads(long instance, ImageData image, Quadrilateral[] quads,
            int colour, int thickness, int count);

    private static native ImageData nativeDrawOnImageLines(long instance, ImageData image, LineSegment[] lines,
            int colour, int thickness, int count);

    private static native ImageData nativeDrawOnImageContours(long instance, ImageData image, Contour[] contours,
            int colour, int thickness, int count);

    private static native ImageData nativeDrawOnImageCorners(long instance, ImageData image, Corner[] corners,
            int colour, int thickness, int count);

    private static native ImageData nativeDrawOnImageEdges(long instance, ImageData image, Edge[] edges,
            int colour, int thickness, int count);
}
