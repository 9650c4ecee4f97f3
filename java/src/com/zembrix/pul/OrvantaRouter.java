package com.zembrix.pul;

import com.zembrix.core.ErrorCode;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.core.basic_structures.NativeExit;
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
 *
 * <p>A PDF page is read as an image rendered at 300 dpi from the page's crop box, turned as its
 * {@code /Rotate} says. Barcode locations are in pixels of the image captured, a PDF page's
 * rendering included. An image whose shorter side is longer than the template's
 * {@code "ScaleDownThreshold"} (2300 pixels by default) is scaled down to it before its barcodes are
 * read; their locations are still given in the image's own pixels. A PDF document holds the pages
 * its page tree names, at most 10,000 (past them, one error result for page 10,001 says that the
 * rest are not read); a page missing from the file, or damaged, gives an error result naming it,
 * never a blank page. PDF pages are rendered in a process of their own, so a page that passes
 * what a page may take (memory, processor time) is that page's error and the JVM goes on.
 *
 * <p>Continuous capturing takes images from the input ({@link #setInput}) on the router's own
 * threads and hands each result to the filters and receivers registered with the router, on those
 * threads. While registered, an input, receiver, filter or listener is kept reachable by the router;
 * closing one asks the router to let go of it. A router that started capturing stays reachable
 * until the last of its threads has reported the capture stopped, however it was stopped (or
 * dropped). Registrations, removals and stops may be called from any callback; the README's
 * section "Callbacks and lifetimes" says what else a callback may do.
 *
 * <p>A router may be shared between threads: every method may be called from several threads at
 * once. Captures on one router run side by side, each with its template as it was when the capture
 * began; settings calls take effect one at a time, and so do registrations, removals and
 * {@link #setInput}, in the order asked for. {@link #close()} never frees the native router under a
 * call still running on another thread: the last such call does.
 */
public final class OrvantaRouter extends NativeObject {
    // Address of the native router, read by the bridge; 0 once closed.
    private long mInstance;

    /** A router with the built-in templates, capturing nothing yet. */
    public OrvantaRouter() {
        NativeLibrary.load();
        long instance = own(this::nativeCreateInstance, OrvantaRouter::destroy, null);
        mInstance = instance;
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

    // What is registered with the native router, and the operations that change it.
    final Registrations registrations = new Registrations(this);

    /**
     * Stops capturing (waiting for the router's threads, unless called from a callback) and
     * destroys the native router once no call runs in it; safe to call twice and from several
     * threads. The native router lets go of everything registered only once its threads have
     * ended; from a callback that happens after the callback returns. While the JVM exits from
     * inside one of this router's callbacks, it waits for no thread and leaves the native router to
     * the process's end.
     */
    @Override
    public void close() {
        NativeExit.awaitBeginning();
        stopIfOpen(true);
        super.close();
        registrations.forgetAll();
    }

    @Override
    protected void onClose() {
        mInstance = 0;
    }

    // Drops the images not captured yet; a closed router stops by itself.
    private void stopIfOpen(boolean waitForThreadExit) {
        long h = acquire();
        try {
            if (h != 0) {
                nativeStopCapturing(h, false, waitForThreadExit, 2);
            }
        } finally {
            release();
        }
    }

    /**
     * Makes {@code adapter} the source of continuous capturing, in place of the one before; null
     * takes the input away. Once this returns, the router calls the adapter it replaced no more
     * (unless called from one of its calls).
     *
     * @param adapter the image source, or null
     * @throws NullPointerException when the router or the adapter is closed
     */
    public void setInput(ImageSourceAdapter adapter) {
        registrations.setInput(adapter);
    }

    // For the managers' views, whose natives run inside this router's guard: the handle, or 0
    // once the router is closed. Pair with leave().
    long enter() {
        return acquire();
    }

    void leave() {
        release();
    }

    /**
     * The router's intermediate-result manager, through which receivers of intermediate results
     * are registered; a new view at each call.
     *
     * @return the manager
     * @throws NullPointerException when the router is closed
     */
    public IntermediateResultManager getIntermediateResultManager() {
        long h = acquire();
        try {
            IntermediateResultManager manager = nativeGetIntermediateResultManager(h);
            if (manager != null) {
                manager.attach(this);
            }
            return manager;
        } finally {
            release();
        }
    }

    /**
     * The router's buffered-items manager, the same object at every call.
     *
     * @return the manager
     * @throws NullPointerException when the router is closed
     */
    public BufferedItemsManager getBufferedItemsManager() {
        long h = acquire();
        try {
            BufferedItemsManager manager = nativeGetBufferedItemsManager(h);
            if (manager != null) {
                manager.attach(this);
                registrations.keepBufferedItems(manager);
            }
            return manager;
        } finally {
            release();
        }
    }

    /**
     * The input set with {@link #setInput}.
     *
     * @return the adapter, or null when there is none
     */
    public ImageSourceAdapter getInput() {
        long h = acquire();
        try {
            return nativeGetInput(h);
        } finally {
            release();
        }
    }

    /**
     * Registers a receiver of the results of continuous capturing; registering it again does
     * nothing.
     *
     * @param receiver the receiver
     * @throws NullPointerException when the router or the receiver is null or closed
     */
    public void addResultReceiver(CapturedResultReceiver receiver) {
        registrations.addResultReceiver(receiver);
    }

    /**
     * Takes a receiver away; once this returns, the router calls it no more (unless called from a
     * callback). A receiver not registered is ignored.
     *
     * @param receiver the receiver
     * @throws NullPointerException when the router is closed or the receiver is null
     */
    public void removeResultReceiver(CapturedResultReceiver receiver) {
        registrations.removeResultReceiver(receiver);
    }

    /**
     * Registers a filter of the results of continuous capturing; registering it again does
     * nothing.
     *
     * @param filter the filter
     * @throws NullPointerException when the router or the filter is null or closed
     */
    public void addResultFilter(CapturedResultFilter filter) {
        registrations.addResultFilter(filter);
    }

    /**
     * Takes a filter away; once this returns, the router calls it no more (unless called from a
     * callback). A filter not registered is ignored.
     *
     * @param filter the filter
     * @throws NullPointerException when the router is closed or the filter is null
     */
    public void removeResultFilter(CapturedResultFilter filter) {
        registrations.removeResultFilter(filter);
    }

    /**
     * Registers a listener of the capture state; registering it again does nothing.
     *
     * @param listener the listener
     * @throws NullPointerException when the router is closed or the listener is null
     */
    public void addCaptureStateListener(CaptureStateListener listener) {
        registrations.addCaptureStateListener(listener);
    }

    /**
     * Takes a listener away; once this returns, the router calls it no more (unless called from a
     * callback). A listener not registered is ignored.
     *
     * @param listener the listener
     * @throws NullPointerException when the router is closed or the listener is null
     */
    public void removeCaptureStateListener(CaptureStateListener listener) {
        registrations.removeCaptureStateListener(listener);
    }

    /**
     * Registers a listener of the input's state; registering it again does nothing.
     *
     * @param listener the listener
     * @throws NullPointerException when the router is closed or the listener is null
     */
    public void addImageSourceStateListener(ImageSourceStateListener listener) {
        registrations.addImageSourceStateListener(listener);
    }

    /**
     * Takes a listener away; once this returns, the router calls it no more (unless called from a
     * callback). A listener not registered is ignored.
     *
     * @param listener the listener
     * @throws NullPointerException when the router is closed or the listener is null
     */
    public void removeImageSourceStateListener(ImageSourceStateListener listener) {
        registrations.removeImageSourceStateListener(listener);
    }

    /**
     * Starts continuous capturing with the capturing template: the capture-state listeners are
     * told {@link CaptureState#CSS_STARTED} on this thread, and it returns at once. Outside
     * callbacks it first waits for a run that is still stopping; called from a callback it waits
     * for no thread: such a start is kept until that run has stopped, and the run's last thread
     * then starts capturing and tells the listeners (a stop asked for meanwhile drops it). A kept
     * start that can no longer run, since the input was taken away meanwhile, fails there: the
     * receivers get a {@link CapturedResult} whose error code and message are those that this
     * method throws without input ({@link ErrorCode#EC_NULL_POINTER}), and no run starts. Once the
     * JVM's exit has begun, every run that starts is stopped at once; while it exits from inside one
     * of this router's callbacks, whose run never ends, no run starts.
     *
     * @return code {@link ErrorCode#EC_OK}
     * @throws OrvantaException {@link ErrorCode#EC_NULL_POINTER} (no input),
     *   {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} or {@link ErrorCode#EC_CAPTURING_RUNNING}, with
     *   the SDK's message
     * @throws NullPointerException when the router is closed
     */
    public OrvantaError startCapturing() {
        return start(null, false, 0);
    }

    /**
     * Starts continuous capturing with the named template, as {@link #startCapturing()}.
     *
     * @param templateName the template; null or empty for the capturing template
     * @return code {@link ErrorCode#EC_OK}
     * @throws OrvantaException {@link ErrorCode#EC_NULL_POINTER} (no input),
     *   {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} or {@link ErrorCode#EC_CAPTURING_RUNNING}, with
     *   the SDK's message
     * @throws NullPointerException when the router is closed
     */
    public OrvantaError startCapturing(String templateName) {
        return start(templateName, false, 1);
    }

    /**
     * Starts continuous capturing with the named template, as {@link #startCapturing()}; with
     * {@code waitForThreadExit} it returns once capturing has stopped (the input ran dry, or a
     * callback stopped it), except when called from a callback, which waits for no thread.
     *
     * @param templateName the template; null or empty for the capturing template
     * @param waitForThreadExit true to return only once capturing has stopped
     * @return code {@link ErrorCode#EC_OK}
     * @throws OrvantaException {@link ErrorCode#EC_NULL_POINTER} (no input),
     *   {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} or {@link ErrorCode#EC_CAPTURING_RUNNING}, with
     *   the SDK's message
     * @throws NullPointerException when the router is closed
     */
    public OrvantaError startCapturing(String templateName, boolean waitForThreadExit) {
        return start(templateName, waitForThreadExit, 2);
    }

    // The router reports the capture started before this returns; a start that fails holds nothing.
    private OrvantaError start(String templateName, boolean waitForThreadExit, int count) {
        NativeExit.awaitBeginning();
        long h = acquire();
        try {
            return nativeStartCapturing(h, templateName, waitForThreadExit, count);
        } finally {
            release();
        }
    }

    /**
     * Stops capturing after the images fetched already, and waits for the threads of the run it
     * stopped (not for a run that another thread starts meanwhile). Called from a callback, or while
     * the JVM exits from inside one of this router's callbacks, it returns without waiting. Nothing
     * happens when the router is not capturing.
     *
     * @throws NullPointerException when the router is closed
     */
    public void stopCapturing() {
        stop(true, true, 0);
    }

    /**
     * Stops capturing; the images fetched already are captured first when
     * {@code waitForRemainingTasks}, and the call waits for the threads of the run it stopped when
     * {@code waitForThreadExit}. Called from a callback, or while the JVM exits from inside one of
     * this router's callbacks, it returns without waiting.
     *
     * @param waitForRemainingTasks true to capture the images fetched already, false to drop them
     * @param waitForThreadExit true to wait for the router's threads to end
     * @throws NullPointerException when the router is closed
     */
    public void stopCapturing(boolean waitForRemainingTasks, boolean waitForThreadExit) {
        stop(waitForRemainingTasks, waitForThreadExit, 2);
    }

    private void stop(boolean waitForRemainingTasks, boolean waitForThreadExit, int count) {
        NativeExit.awaitBeginning();
        long h = acquire();
        try {
            nativeStopCapturing(h, waitForRemainingTasks, waitForThreadExit, count);
        } finally {
            release();
        }
    }

    /**
     * Stops fetching images until {@link #resumeCapturing()}; the images fetched already are
     * still captured. The capture-state listeners are told {@link CaptureState#CSS_PAUSED} on this
     * thread. Does nothing when the router is not capturing or is closed.
     */
    public void pauseCapturing() {
        long h = acquire();
        try {
            nativePauseCapturing(h);
        } finally {
            release();
        }
    }

    /**
     * Fetches images again after {@link #pauseCapturing()}; the capture-state listeners are told
     * {@link CaptureState#CSS_RESUMED} on this thread. Does nothing when the router is not paused
     * or is closed.
     */
    public void resumeCapturing() {
        long h = acquire();
        try {
            nativeResumeCapturing(h);
        } finally {
            release();
        }
    }

    /**
     * How many threads the SDK's tasks use each, for every router of the process; the SDK built
     * here runs each task on one thread and keeps nothing of it.
     *
     * @param intraOpNumThreads the number of threads
     */
    public static void setGlobalIntraOpNumThreads(int intraOpNumThreads) {
        NativeLibrary.load();
        nativeSetGlobalIntraOpNumThreads(intraOpNumThreads);
    }

    /**
     * Replaces the settings templates with those of the given JSON text; on an error the templates
     * stay as they were. The text, the built-in templates and every parameter with its type and
     * default are described with the package's <a href="package-summary.html#settings-templates">settings templates</a>.
     *
     * @param content the JSON text
     * @return code {@link ErrorCode#EC_OK}, or a {@code _WARNING} code with its message
     * @throws OrvantaException for an error (for example {@link ErrorCode#EC_JSON_PARSE_FAILED}),
     *   with the SDK's message
     * @throws NullPointerException when the router is closed
     */
    public OrvantaError initSettings(String content) {
        long h = acquire();
        try {
            return nativeInitSettings(h, content);
        } finally {
            release();
        }
    }

    /**
     * Replaces the settings templates with those of the given JSON file; on an error the
     * templates stay as they were. The text is that of {@link #initSettings}, described with the
     * package's <a href="package-summary.html#settings-templates">settings templates</a>.
     *
     * @param filePath the file
     * @return code {@link ErrorCode#EC_OK}, or a {@code _WARNING} code with its message
     * @throws OrvantaException for an error (for example {@link ErrorCode#EC_FILE_NOT_FOUND}),
     *   with the SDK's message
     * @throws NullPointerException when the router is closed
     */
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
     * only the parameters that the template sets are written (the package's
     * <a href="package-summary.html#settings-templates">settings templates</a> list them).
     *
     * @param templateName the template, or null
     * @return the JSON text
     * @throws OrvantaException {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} for a
     *   name no template has, or {@link ErrorCode#EC_PARAMETER_VALUE_INVALID} (-10038) when the
     *   text would be longer than the 16 MiB that settings text may hold, which no router could
     *   read back (no text is made)
     */
    public String outputSettings(String templateName) {
        long h = acquire();
        try {
            return nativeOutputSettings(h, templateName, false, 2);
        } finally {
            release();
        }
    }

    /**
     * As {@link #outputSettings(String)}, with every parameter written when asked.
     *
     * @param templateName the template, or null
     * @param includeDefaultValues true to write the parameters the template leaves at their default
     * @return the JSON text
     * @throws OrvantaException {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} for a
     *   name no template has, or {@link ErrorCode#EC_PARAMETER_VALUE_INVALID} (-10038) when the
     *   text would be longer than the 16 MiB that settings text may hold, which no router could
     *   read back (no text is made)
     */
    public String outputSettings(String templateName, boolean includeDefaultValues) {
        long h = acquire();
        try {
            return nativeOutputSettings(h, templateName, includeDefaultValues, 3);
        } finally {
            release();
        }
    }

    /**
     * Writes {@link #outputSettings(String)} to a file.
     *
     * @param templateName the template, or null
     * @param filePath the file, made or replaced
     * @throws OrvantaException {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} for a name no template
     *   has, {@link ErrorCode#EC_PARAMETER_VALUE_INVALID} (-10038) when the text would be longer
     *   than the 16 MiB that settings text may hold (the file is left as it was), or
     *   {@link ErrorCode#EC_FILE_SAVE_FAILED}
     */
    public void outputSettingsToFile(String templateName, String filePath) {
        long h = acquire();
        try {
            nativeOutputSettingsToFile(h, templateName, filePath, false, 3);
        } finally {
            release();
        }
    }

    /**
     * Writes {@link #outputSettings(String, boolean)} to a file.
     *
     * @param templateName the template, or null
     * @param filePath the file, made or replaced
     * @param includeDefaultValues true to write the parameters the template leaves at their default
     * @throws OrvantaException {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} for a name no template
     *   has, {@link ErrorCode#EC_PARAMETER_VALUE_INVALID} (-10038) when the text would be longer
     *   than the 16 MiB that settings text may hold (the file is left as it was), or
     *   {@link ErrorCode#EC_FILE_SAVE_FAILED}
     */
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
     * empty name: most of its parameters (the package's <a href="package-summary.html#settings-templates">settings templates</a> tell which).
     *
     * @param templateName the template, or null
     * @return a copy of the settings, to change and give to {@link #updateSettings}
     * @throws OrvantaException {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} for a
     *   name no template has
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
     *
     * @param templateName the template, or null
     * @param settings the settings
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

    /**
     * Restores the built-in templates ({@code Default}, {@code ReadBarcodes}, {@code ReadTextLines}
     * and {@code NormalizeDocument}, described with the package's <a href="package-summary.html#settings-templates">settings templates</a>) and makes
     * {@code Default} the capturing template.
     *
     * @throws NullPointerException when the router is closed
     */
    public void resetSettings() {
        long h = acquire();
        try {
            nativeResetSettings(h);
        } finally {
            release();
        }
    }

    /**
     * The number of templates.
     *
     * @return the count
     */
    public int getParameterTemplateCount() {
        long h = acquire();
        try {
            return nativeGetParameterTemplateCount(h);
        } finally {
            release();
        }
    }

    /**
     * The name of a template.
     *
     * @param index from 0 to {@link #getParameterTemplateCount()} - 1
     * @return the name
     * @throws OrvantaException {@link ErrorCode#EC_INDEX_INVALID} for any other
     *   index
     */
    public String getParameterTemplateName(int index) {
        long h = acquire();
        try {
            return nativeGetParameterTemplateName(h, index);
        } finally {
            release();
        }
    }

    /**
     * Makes the named template the one that captures use when they name none.
     *
     * @param templateName the template
     * @throws OrvantaException {@link ErrorCode#EC_TEMPLATE_NAME_INVALID} for a
     *   name no template has
     * @throws NullPointerException when the name is null
     */
    public void switchCapturingTemplate(String templateName) {
        long h = acquire();
        try {
            nativeSwitchCapturingTemplate(h, templateName);
        } finally {
            release();
        }
    }

    /**
     * Captures the first page of an image file with the capturing template. The file may be PNG,
     * JPEG, BMP, TIFF, GIF (its first frame) or PDF (its first page, rendered at 300 dpi), told by
     * its leading bytes rather than its name.
     *
     * @param filePath the file
     * @return the result, to be closed; a capture that fails gives one whose
     *   {@link CapturedResult#getErrorCode()} tells why (for example
     *   {@link ErrorCode#EC_FILE_NOT_FOUND}, {@link ErrorCode#EC_FILE_TYPE_NOT_SUPPORTED} or
     *   {@link ErrorCode#EC_IMAGE_READ_FAILED})
     * @throws NullPointerException when the router is closed
     */
    public CapturedResult capture(String filePath) {
        long h = acquire();
        try {
            return nativeCaptureFromFile(h, filePath, null, 2);
        } finally {
            release();
        }
    }

    /**
     * As {@link #capture(String)}, with the named template.
     *
     * @param filePath the file
     * @param templateName the template; empty for the capturing template
     * @return the result, to be closed; a capture that fails gives one whose
     *   {@link CapturedResult#getErrorCode()} tells why ({@link ErrorCode#EC_TEMPLATE_NAME_INVALID}
     *   for a name no template has)
     * @throws NullPointerException when the router is closed or the name is null
     */
    public CapturedResult capture(String filePath, String templateName) {
        long h = acquire();
        try {
            return nativeCaptureFromFile(h, filePath, templateName, 3);
        } finally {
            release();
        }
    }

    /**
     * As {@link #capture(String)}, of the bytes of an image file held in memory.
     *
     * @param fileBytes the file's bytes
     * @return the result, to be closed; a capture that fails gives one whose
     *   {@link CapturedResult#getErrorCode()} tells why
     * @throws NullPointerException when the router is closed
     */
    public CapturedResult capture(byte[] fileBytes) {
        long h = acquire();
        try {
            return nativeCaptureFromBytes(h, fileBytes, null, 2);
        } finally {
            release();
        }
    }

    /**
     * As {@link #capture(String, String)}, of the bytes of an image file held in memory.
     *
     * @param fileBytes the file's bytes
     * @param templateName the template; empty for the capturing template
     * @return the result, to be closed; a capture that fails gives one whose
     *   {@link CapturedResult#getErrorCode()} tells why
     * @throws NullPointerException when the router is closed or the name is null
     */
    public CapturedResult capture(byte[] fileBytes, String templateName) {
        long h = acquire();
        try {
            return nativeCaptureFromBytes(h, fileBytes, templateName, 3);
        } finally {
            release();
        }
    }

    /**
     * Captures an image with the capturing template; the image is read during the call only. An
     * image whose array is shorter than {@code stride * height}, or whose sizes are negative, is no
     * image to capture: it raises before anything is captured.
     *
     * @param image the image
     * @return the result, to be closed; a capture that fails gives one whose
     *   {@link CapturedResult#getErrorCode()} tells why (for example
     *   {@link ErrorCode#EC_PARAMETER_VALUE_INVALID} for a pixel format the SDK does not take)
     * @throws NullPointerException when the router is closed or the image is null
     * @throws IllegalArgumentException when the image holds fewer bytes than its stride times its
     *   height or a negative width, height or stride, or the file path of its tag holds U+0000 or a
     *   lone surrogate
     */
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

    /**
     * As {@link #capture(ImageData)}, with the named template.
     *
     * @param image the image
     * @param templateName the template; empty for the capturing template
     * @return the result, to be closed; a capture that fails gives one whose
     *   {@link CapturedResult#getErrorCode()} tells why
     * @throws NullPointerException when the router is closed, or the image or the name is null
     * @throws IllegalArgumentException as {@link #capture(ImageData)} does, and when the name holds
     *   U+0000 or a lone surrogate
     */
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

    /**
     * Captures every page of an image file (of the types {@link #capture(String)} reads) with the
     * capturing template. Every page is read, however many the file holds (a PDF document's, up to
     * 10,000, as the class description says): the template's timeout
     * ({@link SimplifiedOrvantaSettings#timeout}) bounds the work on each page on its own. The
     * results come back once the last page is read; to handle each page as soon as it is read, give
     * the file to a {@link com.zembrix.utility.FileFetcher} and capture each image its
     * {@code getImage()} hands out.
     *
     * <p>With a template that keeps the original images ({@code "OutputOriginalImage": 1}, as the
     * built-in {@code NormalizeDocument} does), the results keep their pages while these fit 512
     * MiB (536,870,912 bytes) of pixels together. A page past that is read all the same: its
     * result holds its barcodes and its error code is {@link ErrorCode#EC_OK}, but it holds no
     * {@link com.zembrix.core.basic_structures.OriginalImageResultItem}, and its error string says
     * that its original image was not kept.
     *
     * @param filePath the file
     * @return the results, one per page in page order, each to be closed; a single result
     *   carrying the error when the file cannot be read at all, and a result carrying the error for
     *   each page that cannot
     * @throws NullPointerException when the router is closed
     */
    public CapturedResult[] captureMultiPages(String filePath) {
        long h = acquire();
        try {
            return nativeCaptureMultiPagesFromFile(h, filePath, null, 2);
        } finally {
            release();
        }
    }

    /**
     * As {@link #captureMultiPages(String)}, with the named template.
     *
     * @param filePath the file
     * @param templateName the template; empty for the capturing template
     * @return the results, one per page in page order, each to be closed; a single result
     *   carrying the error when the file cannot be read at all, and a result carrying the error for
     *   each page that cannot
     * @throws NullPointerException when the router is closed or the name is null
     */
    public CapturedResult[] captureMultiPages(String filePath, String templateName) {
        long h = acquire();
        try {
            return nativeCaptureMultiPagesFromFile(h, filePath, templateName, 3);
        } finally {
            release();
        }
    }

    /**
     * As {@link #captureMultiPages(String)}, of the bytes of an image file held in memory.
     *
     * @param fileBytes the file's bytes
     * @return the results, one per page in page order, each to be closed; a single result
     *   carrying the error when the file cannot be read at all, and a result carrying the error for
     *   each page that cannot
     * @throws NullPointerException when the router is closed
     */
    public CapturedResult[] captureMultiPages(byte[] fileBytes) {
        long h = acquire();
        try {
            return nativeCaptureMultiPagesFormBytes(h, fileBytes, null, 2);
        } finally {
            release();
        }
    }

    /**
     * As {@link #captureMultiPages(String, String)}, of the bytes of an image file held in memory.
     *
     * @param fileBytes the file's bytes
     * @param templateName the template; empty for the capturing template
     * @return the results, one per page in page order, each to be closed; a single result
     *   carrying the error when the file cannot be read at all, and a result carrying the error for
     *   each page that cannot
     * @throws NullPointerException when the router is closed or the name is null
     */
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
     *
     * @param modelName the name, not empty
     * @param modelBuffer the model's bytes, copied; not empty
     * @param maxModelInstances kept for the SDK; the SDK built here does not use it
     * @throws OrvantaException for an empty name or model
     */
    public static void appendDLModelBuffer(String modelName, byte[] modelBuffer, int maxModelInstances) {
        NativeLibrary.load();
        nativeAppendDLModelBuffer(modelName, modelBuffer, maxModelInstances);
    }

    /** Forgets every deep-learning model kept by {@link #appendDLModelBuffer}. */
    public static void clearDLModelBuffers() {
        NativeLibrary.load();
        nativeClearDLModelBuffers();
    }

    /**
     * Keeps a model for the whole process under {@code modelName}, replacing one of the same name.
     *
     * @param modelName the name, not empty
     * @param modelBuffer the model's bytes, copied; not empty
     * @param maxModelInstances kept for the SDK; the SDK built here does not use it
     * @return {@link ErrorCode#EC_OK}, or
     *   {@link ErrorCode#EC_MODEL_FILE_NOT_FOUND_WARNING} when a model of the same
     *   name was replaced
     * @throws OrvantaException for an empty name or model
     */
    public static int appendModelBuffer(String modelName, byte[] modelBuffer, int maxModelInstances) {
        NativeLibrary.load();
        return nativeAppendModelBuffer(modelName, modelBuffer, maxModelInstances);
    }

    // Called by the bridge: the wrapper that owns a listener's native peer, and its peer's address.
    private static ImageSourceStateListener wrapImageSourceStateListener(ImageSourceStateListener listener) {
        return new ImageSourceStateListenerWrapper(listener);
    }

    private static long getInstanceFromImageSourceStateListener(ImageSourceStateListener listener) {
        return listener instanceof ImageSourceStateListenerWrapper
                ? ((ImageSourceStateListenerWrapper) listener).instance()
                : 0;
    }

    private static CaptureStateListener wrapCaptureStateListener(CaptureStateListener listener) {
        return new CaptureStateListenerWrapper(listener);
    }

    private static long getInstanceFromCaptureStateListener(CaptureStateListener listener) {
        return listener instanceof CaptureStateListenerWrapper
                ? ((CaptureStateListenerWrapper) listener).instance()
                : 0;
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

    private native IntermediateResultManager nativeGetIntermediateResultManager(long instance);

    private native BufferedItemsManager nativeGetBufferedItemsManager(long instance);

    native void nativeSetInput(long instance, ImageSourceAdapter adapter);

    private native ImageSourceAdapter nativeGetInput(long instance);

    native void nativeAddResultReceiver(long instance, CapturedResultReceiver receiver);

    native void nativeRemoveResultReceiver(long instance, CapturedResultReceiver receiver);

    native void nativeAddResultFilter(long instance, CapturedResultFilter filter);

    native void nativeRemoveResultFilter(long instance, CapturedResultFilter filter);

    native CaptureStateListener nativeAddCaptureStateListener(long instance, CaptureStateListener listener);

    native void nativeRemoveCaptureStateListener(long instance, CaptureStateListener listener);

    native ImageSourceStateListener nativeAddImageSourceStateListener(long instance,
            ImageSourceStateListener listener);

    native void nativeRemoveImageSourceStateListener(long instance, ImageSourceStateListener listener);

    private native OrvantaError nativeStartCapturing(long instance, String templateName, boolean waitForThreadExit,
            int count);

    private native void nativeStopCapturing(long instance, boolean waitForRemainingTasks, boolean waitForThreadExit,
            int count);

    private native void nativePauseCapturing(long instance);

    private native void nativeResumeCapturing(long instance);

    private static native void nativeSetGlobalIntraOpNumThreads(int intraOpNumThreads);
}
