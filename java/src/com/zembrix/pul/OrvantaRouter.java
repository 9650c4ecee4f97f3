package com.zembrix.pul;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;

/**
 * A router with its settings templates. Each router owns a native router, which {@link #close()}
 * releases; a closed router raises {@link NullPointerException} on every further use.
 *
 * <p>Settings calls that can report warnings return an {@link OrvantaError} (code 0 for success);
 * every other failure raises {@link OrvantaException} with the SDK's error code.
 *
 * <p>Captures run the named template, or the capturing template when they name none. A capture
 * that fails raises nothing: it gives a result whose error code and message tell why. Each result
 * is to be closed.
 */
public final class OrvantaRouter extends NativeObject {
    // Address of the native router, read by the bridge; 0 once closed.
    private long mInstance;

    public OrvantaRouter() {
        NativeLibrary.load();
        long instance = nativeCreateInstance();
        mInstance = instance;
        own(instance, OrvantaRouter::destroy, null);
    }

    // Owns nothing: the object through which a forgotten router's native one is destroyed, since
    // the destroying native is an instance method and the cleaning must not reach the router.
    private OrvantaRouter(boolean owning) {
    }

    private static final class Destroyer {
        static final OrvantaRouter INSTANCE = new OrvantaRouter(false);
    }

    private static void destroy(long instance) {
        Destroyer.INSTANCE.nativeDestroyInstance(instance);
    }

    @Override
    protected void onClose() {
        mInstance = 0;
    }

    /** Replaces the settings templates with those of the given JSON text. */
    public OrvantaError initSettings(String content) {
        long h = acquire();
        try {
            return nativeInitSettings(h, content);
        } finally {
            release();
        }
    }

    /** Replaces the settings templates with those of the given JSON file. */
    public OrvantaError initSettingsFromFile(String filePath) {
        long h = acquire();
        try {
            return nativeInitSettingsFromFile(h, filePath);
        } finally {
            release();
        }
    }

    /**
     * The settings of one template as JSON text, or of all templates for a null or empty name;
     * only the parameters that the template sets are written.
     */
    public String outputSettings(String templateName) {
        long h = acquire();
        try {
            return nativeOutputSettings(h, templateName, false, 2);
        } finally {
            release();
        }
    }

    /** As {@link #outputSettings(String)}, with every parameter written when asked. */
    public String outputSettings(String templateName, boolean includeDefaultValues) {
        long h = acquire();
        try {
            return nativeOutputSettings(h, templateName, includeDefaultValues, 3);
        } finally {
            release();
        }
    }

    public void outputSettingsToFile(String templateName, String filePath) {
        long h = acquire();
        try {
            nativeOutputSettingsToFile(h, templateName, filePath, false, 3);
        } finally {
            release();
        }
    }

    public void outputSettingsToFile(String templateName, String filePath, boolean includeDefaultValues) {
        long h = acquire();
        try {
            nativeOutputSettingsToFile(h, templateName, filePath, includeDefaultValues, 4);
        } finally {
            release();
        }
    }

    /**
     * The simplified settings of the named template, or of the capturing template for a null or
     * empty name.
     */
    public SimplifiedOrvantaSettings getSimplifiedSettings(String templateName) {
        long h = acquire();
        try {
            return nativeGetSimplifiedSettings(h, templateName);
        } finally {
            release();
        }
    }

    /**
     * Changes the named template (the capturing template for a null or empty name) to the given
     * simplified settings; the template's other parameters stay. Settings that do not convert (a null region, a text holding U+0000) raise and change
     * nothing; values the SDK refuses raise {@link OrvantaException} and change nothing.
     */
    public void updateSettings(String templateName, SimplifiedOrvantaSettings settings) {
        long h = acquire();
        // The region's points are read by the native: closing one meanwhile must not free it.
        NativeObject[] points = settings != null && settings.roi != null ? acquireAll(settings.roi.points) : null;
        try {
            nativeUpdateSettings(h, templateName, settings);
        } finally {
            releaseAll(points);
            release();
        }
    }

    /** Restores the built-in templates. */
    public void resetSettings() {
        long h = acquire();
        try {
            nativeResetSettings(h);
        } finally {
            release();
        }
    }

    public int getParameterTemplateCount() {
        long h = acquire();
        try {
            return nativeGetParameterTemplateCount(h);
        } finally {
            release();
        }
    }

    /** The name of the template at {@code index}, counted from 0. */
    public String getParameterTemplateName(int index) {
        long h = acquire();
        try {
            return nativeGetParameterTemplateName(h, index);
        } finally {
            release();
        }
    }

    /** Makes the named template the one that captures use when they name none. */
    public void switchCapturingTemplate(String templateName) {
        long h = acquire();
        try {
            nativeSwitchCapturingTemplate(h, templateName);
        } finally {
            release();
        }
    }

    /** Captures the first page of an image file (PNG, JPEG, BMP or TIFF) with the capturing template. */
    public CapturedResult capture(String filePath) {
        long h = acquire();
        try {
            return nativeCaptureFromFile(h, filePath, null, 2);
        } finally {
            release();
        }
    }

    /** Captures the first page of an image file with the named template. */
    public CapturedResult capture(String filePath, String templateName) {
        long h = acquire();
        try {
            return nativeCaptureFromFile(h, filePath, templateName, 3);
        } finally {
            release();
        }
    }

    /** Captures the first page of an image file held in memory, with the capturing template. */
    public CapturedResult capture(byte[] fileBytes) {
        long h = acquire();
        try {
            return nativeCaptureFromBytes(h, fileBytes, null, 2);
        } finally {
            release();
        }
    }

    /** Captures the first page of an image file held in memory, with the named template. */
    public CapturedResult capture(byte[] fileBytes, String templateName) {
        long h = acquire();
        try {
            return nativeCaptureFromBytes(h, fileBytes, templateName, 3);
        } finally {
            release();
        }
    }

    /** Captures an image with the capturing template. */
    public CapturedResult capture(ImageData image) {
        long h = acquire();
        acquire(image);
        try {
            return nativeCaptureFromImageData(h, image, null, 2);
        } finally {
            release(image);
            release();
        }
    }

    /** Captures an image with the named template. */
    public CapturedResult capture(ImageData image, String templateName) {
        long h = acquire();
        acquire(image);
        try {
            return nativeCaptureFromImageData(h, image, templateName, 3);
        } finally {
            release(image);
            release();
        }
    }

    /** Captures every page of an image file, one result per page in page order. */
    public CapturedResult[] captureMultiPages(String filePath) {
        long h = acquire();
        try {
            return nativeCaptureMultiPagesFromFile(h, filePath, null, 2);
        } finally {
            release();
        }
    }

    public CapturedResult[] captureMultiPages(String filePath, String templateName) {
        long h = acquire();
        try {
            return nativeCaptureMultiPagesFromFile(h, filePath, templateName, 3);
        } finally {
            release();
        }
    }

    /** Captures every page of an image file held in memory, one result per page in page order. */
    public CapturedResult[] captureMultiPages(byte[] fileBytes) {
        long h = acquire();
        try {
            return nativeCaptureMultiPagesFormBytes(h, fileBytes, null, 2);
        } finally {
            release();
        }
    }

    public CapturedResult[] captureMultiPages(byte[] fileBytes, String templateName) {
        long h = acquire();
        try {
            return nativeCaptureMultiPagesFormBytes(h, fileBytes, templateName, 3);
        } finally {
            release();
        }
    }

    /**
     * Keeps a deep-learning model for the whole process under {@code modelName}, replacing one
     * of the same name.
     */
    public static void appendDLModelBuffer(String modelName, byte[] modelBuffer, int maxModelInstances) {
        NativeLibrary.load();
        nativeAppendDLModelBuffer(modelName, modelBuffer, maxModelInstances);
    }

    public static void clearDLModelBuffers() {
        NativeLibrary.load();
        nativeClearDLModelBuffers();
    }

    /**
     * Keeps a model for the whole process under {@code modelName}.
     *
     * @return 0, or the SDK's warning code (for example when a model of the same name was replaced)
     */
    public static int appendModelBuffer(String modelName, byte[] modelBuffer, int maxModelInstances) {
        NativeLibrary.load();
        return nativeAppendModelBuffer(modelName, modelBuffer, maxModelInstances);
    }

    // Called by the bridge once state listeners are supported.
    private static ImageSourceStateListener wrapImageSourceStateListener(ImageSourceStateListener listener) {
        throw new UnsupportedOperationException("image source state listeners are not supported yet");
    }

    private static long getInstanceFromImageSourceStateListener(ImageSourceStateListener listener) {
        throw new UnsupportedOperationException("image source state listeners are not supported yet");
    }

    private static CaptureStateListener wrapCaptureStateListener(CaptureStateListener listener) {
        throw new UnsupportedOperationException("capture state listeners are not supported yet");
    }

    private static long getInstanceFromCaptureStateListener(CaptureStateListener listener) {
        throw new UnsupportedOperationException("capture state listeners are not supported yet");
    }

    private native long nativeCreateInstance();

    private native void nativeDestroyInstance(long instance);

    private native OrvantaError nativeInitSettings(long instance, String content);

    private native OrvantaError nativeInitSettingsFromFile(long instance, String filePath);

    private native String nativeOutputSettings(long instance, String templateName, boolean includeDefaultValues,
            int count);

    private native void nativeOutputSettingsToFile(long instance, String templateName, String filePath,
            boolean includeDefaultValues, int count);

    private native SimplifiedOrvantaSettings nativeGetSimplifiedSettings(long instance, String templateName);

    private native void nativeUpdateSettings(long instance, String templateName, SimplifiedOrvantaSettings settings);

    private native void nativeResetSettings(long instance);

    private native int nativeGetParameterTemplateCount(long instance);

    private native String nativeGetParameterTemplateName(long instance, int index);

    private native void nativeSwitchCapturingTemplate(long instance, String templateName);

    private native CapturedResult nativeCaptureFromFile(long instance, String filePath, String templateName,
            int count);

    private native CapturedResult nativeCaptureFromBytes(long instance, byte[] fileBytes, String templateName,
            int count);

    private native CapturedResult nativeCaptureFromImageData(long instance, ImageData image, String templateName,
            int count);

    private native CapturedResult[] nativeCaptureMultiPagesFromFile(long instance, String filePath,
            String templateName, int count);

    private native CapturedResult[] nativeCaptureMultiPagesFormBytes(long instance, byte[] fileBytes,
            String templateName, int count);

    private static native void nativeAppendDLModelBuffer(String modelName, byte[] modelBuffer, int maxModelInstances);

    private static native void nativeClearDLModelBuffers();

    private static native int nativeAppendModelBuffer(String modelName, byte[] modelBuffer, int maxModelInstances);
}
