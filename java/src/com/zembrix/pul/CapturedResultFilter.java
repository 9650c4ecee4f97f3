package com.zembrix.pul;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.OriginalImageResultItem;
import com.zembrix.core.basic_structures.PeerHolders;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.mav.ParsedResult;
import com.zembrix.nio.RecognizedTextLinesResult;
import com.zembrix.suh.ProcessedDocumentResult;

/**
 * Sees the typed parts of each result of a router's continuous capturing before its receivers do,
 * and may remove items from them: what a filter removes no receiver gets, and a part left empty
 * reaches no receiver. Registered with {@link OrvantaRouter#addResultFilter}. Override the
 * callbacks of interest; the others run the SDK's default, which does nothing. The parts are Java
 * objects of their own over the result's parts, to be closed by the filter (or left to the garbage
 * collector).
 *
 * <p>Every callback runs on one of the router's worker threads, a thread the SDK attaches to the
 * JVM for that one call, several at once: a subclass guards its own state. A callback may close
 * this filter or its router, stop capturing, add and remove registrations or call
 * {@code setInput} there, as the README's section "Callbacks and lifetimes" says. An exception
 * that a callback throws is reported and dropped; capturing goes on.
 *
 * <p>Each filter owns a native peer, which {@link #close()} destroys after every router that holds
 * the filter has let go of it. While a router holds it, the router keeps the filter reachable.
 * Safe to share between threads.
 */
public abstract class CapturedResultFilter extends NativeObject {
    // The SDK answers the name as a pointer into the object, which a rename frees: reads and
    // renames go one at a time.
    private final Object nameLock = new Object();

    /** Address of the native peer's record, read by the bridge; 0 when this class level made none. */
    protected long mInstance;

    final PeerHolders holders = new PeerHolders(this);

    /** A filter with its native peer, registered nowhere yet. */
    protected CapturedResultFilter() {
        NativeLibrary.load();
        long handle = own(() -> nativeCreateInstance(this), CapturedResultFilter::nativeDestroyInstance, null);
        if (handle != 0) {
            mInstance = handle;
        }
    }

    /** Takes this object away from the routers that hold it, then destroys its peer. */
    @Override
    public void close() {
        holders.letGoAll();
        super.close();
    }

    /**
     * The result item types whose parts the filter sees: every type.
     *
     * @return a mask of {@link com.zembrix.core.basic_structures.CapturedResultItemType} bits
     */
    public int getFilteredResultItemTypes() {
        long h = acquire();
        try {
            return nativeGetFilteredResultItemTypes(h);
        } finally {
            release();
        }
    }

    /**
     * The filter's name.
     *
     * @return the name; empty until one is set
     */
    public String getName() {
        long h = acquire();
        try {
            synchronized (nameLock) {
                return nativeGetName(h);
            }
        } finally {
            release();
        }
    }

    /**
     * Names the filter.
     *
     * @param name the name; null clears it
     */
    public void setName(String name) {
        long h = acquire();
        try {
            synchronized (nameLock) {
                nativeSetName(h, name);
            }
        } finally {
            release();
        }
    }

    /**
     * The image the capture ran on, when the template keeps it in the result.
     *
     * @param result the item, to be closed when done
     */
    public void onOriginalImageResultReceived(OriginalImageResultItem result) {
        long h = acquire();
        try {
            nativeOnOriginalImageResultReceived(h, result);
        } finally {
            release();
        }
    }

    /**
     * The barcodes read in the image, when there are any; the barcodes removed from it here are
     * removed from the captured result too.
     *
     * @param result the barcodes, to be closed when done
     */
    public void onDecodedBarcodesReceived(DecodedBarcodesResult result) {
        long h = acquire();
        try {
            nativeOnDecodedBarcodesReceived(h, result);
        } finally {
            release();
        }
    }

    /**
     * The recognised text lines of the image; the SDK built here makes none.
     *
     * @param result the text lines, to be closed when done
     */
    public void onRecognizedTextLinesReceived(RecognizedTextLinesResult result) {
        long h = acquire();
        try {
            nativeOnRecognizedTextLinesReceived(h, result);
        } finally {
            release();
        }
    }

    /**
     * The processed documents of the image; the SDK built here makes none.
     *
     * @param result the documents, to be closed when done
     */
    public void onProcessedDocumentResultReceived(ProcessedDocumentResult result) {
        long h = acquire();
        try {
            nativeOnProcessedDocumentResultReceived(h, result);
        } finally {
            release();
        }
    }

    /**
     * The parsed codes of the image; the SDK built here makes none.
     *
     * @param result the parsed results, to be closed when done
     */
    public void onParsedResultsReceived(ParsedResult result) {
        long h = acquire();
        try {
            nativeOnParsedResultsReceived(h, result);
        } finally {
            release();
        }
    }

    private static native long nativeCreateInstance(CapturedResultFilter thiz);

    private static native void nativeDestroyInstance(long instance);

    private static native int nativeGetFilteredResultItemTypes(long instance);

    private static native String nativeGetName(long instance);

    private static native void nativeSetName(long instance, String name);

    private static native void nativeOnOriginalImageResultReceived(long instance, OriginalImageResultItem result);

    private static native void nativeOnDecodedBarcodesReceived(long instance, DecodedBarcodesResult result);

    private static native void nativeOnRecognizedTextLinesReceived(long instance, RecognizedTextLinesResult result);

    private static native void nativeOnProcessedDocumentResultReceived(long instance,
            ProcessedDocumentResult result);

    private static native void nativeOnParsedResultsReceived(long instance, ParsedResult result);
}
