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
 * Receives the results of a router's continuous capturing, registered with
 * {@link OrvantaRouter#addResultReceiver}: override the callbacks of interest; the others run the
 * SDK's default, which does nothing. For each image, after the filters have seen it, the router
 * calls {@link #onCapturedResultReceived} with the whole result, then the typed callbacks of the
 * result's parts. The results are Java objects of their own, to be closed by the receiver (or left
 * to the garbage collector).
 *
 * <p>Every callback runs on one of the router's worker threads, a thread the SDK attaches to the
 * JVM for that one call, several at once: a subclass guards its own state. A callback may close
 * this receiver or its router, stop capturing, add and remove registrations or call
 * {@code setInput} there, as the README's section "Callbacks and lifetimes" says. An exception
 * that a callback throws is reported and dropped; capturing goes on.
 *
 * <p>Each receiver owns a native peer, which {@link #close()} destroys after every router that
 * holds the receiver has let go of it. While a router holds it, the router keeps the receiver
 * reachable. Safe to share between threads.
 */
public abstract class CapturedResultReceiver extends NativeObject {
    // The SDK answers the name as a pointer into the object, which a rename frees: reads and
    // renames go one at a time.
    private final Object nameLock = new Object();

    /** Address of the native peer, read by the bridge; kept until the peer goes. */
    protected long mInstance;

    final PeerHolders holders = new PeerHolders(this);

    /** A receiver with its native peer, registered nowhere yet. */
    protected CapturedResultReceiver() {
        NativeLibrary.load();
        mInstance = own(() -> nativeCreateInstance(this), CapturedResultReceiver::nativeDestroyInstance, null);
    }

    /** Takes this object away from the routers that hold it, then destroys its peer. */
    @Override
    public void close() {
        holders.letGoAll();
        super.close();
    }

    /**
     * The result item types whose typed callbacks the router calls: every type.
     *
     * @return a mask of {@link com.zembrix.core.basic_structures.CapturedResultItemType} bits
     */
    public int getObservedResultItemTypes() {
        long h = acquire();
        try {
            return nativeGetObservedResultItemTypes(h);
        } finally {
            release();
        }
    }

    /**
     * The receiver's name.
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
     * Names the receiver.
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
     * The whole result of one image, called before the typed callbacks; a capture that failed
     * reaches here too, with its error code.
     *
     * @param result the result, to be closed when done
     */
    public void onCapturedResultReceived(CapturedResult result) {
        long h = acquire();
        try {
            nativeOnCapturedResultReceived(h, result);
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
     * The barcodes read in the image; not called when none was read (or the filters took every
     * one away).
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

    private static native long nativeCreateInstance(CapturedResultReceiver thiz);

    private static native void nativeDestroyInstance(long instance);

    private static native int nativeGetObservedResultItemTypes(long instance);

    private static native String nativeGetName(long instance);

    private static native void nativeSetName(long instance, String name);

    private static native void nativeOnCapturedResultReceived(long instance, CapturedResult result);

    private static native void nativeOnOriginalImageResultReceived(long instance, OriginalImageResultItem result);

    private static native void nativeOnDecodedBarcodesReceived(long instance, DecodedBarcodesResult result);

    private static native void nativeOnRecognizedTextLinesReceived(long instance, RecognizedTextLinesResult result);

    private static native void nativeOnProcessedDocumentResultReceived(long instance,
            ProcessedDocumentResult result);

    private static native void nativeOnParsedResultsReceived(long instance, ParsedResult result);
}
