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
 * Receives the results of a router's continuous capturing: override the callbacks of interest; the
 * others run the SDK's default, which does nothing. The router calls them on its own worker
 * threads, several at once. The results are Java objects of their own, to be closed by the
 * receiver (or left to the garbage collector).
 *
 * <p>Each receiver owns a native peer, which {@link #close()} destroys after every router that
 * holds the receiver has let go of it. While a router holds it, the router keeps the receiver
 * reachable.
 */
public abstract class CapturedResultReceiver extends NativeObject {
    /** Address of the native peer, read by the bridge; kept until the peer goes. */
    protected long mInstance;

    final PeerHolders holders = new PeerHolders(this);

    protected CapturedResultReceiver() {
        NativeLibrary.load();
        long handle = nativeCreateInstance(this);
        mInstance = handle;
        own(handle, CapturedResultReceiver::nativeDestroyInstance, null);
    }

    /** Takes this object away from the routers that hold it, then destroys its peer. */
    @Override
    public void close() {
        holders.letGoAll();
        super.close();
    }

    /** The result item types whose callbacks the router calls. */
    public int getObservedResultItemTypes() {
        long h = acquire();
        try {
            return nativeGetObservedResultItemTypes(h);
        } finally {
            release();
        }
    }

    public String getName() {
        long h = acquire();
        try {
            return nativeGetName(h);
        } finally {
            release();
        }
    }

    public void setName(String name) {
        long h = acquire();
        try {
            nativeSetName(h, name);
        } finally {
            release();
        }
    }

    public void onCapturedResultReceived(CapturedResult result) {
        long h = acquire();
        try {
            nativeOnCapturedResultReceived(h, result);
        } finally {
            release();
        }
    }

    public void onOriginalImageResultReceived(OriginalImageResultItem result) {
        long h = acquire();
        try {
            nativeOnOriginalImageResultReceived(h, result);
        } finally {
            release();
        }
    }

    public void onDecodedBarcodesReceived(DecodedBarcodesResult result) {
        long h = acquire();
        try {
            nativeOnDecodedBarcodesReceived(h, result);
        } finally {
            release();
        }
    }

    public void onRecognizedTextLinesReceived(RecognizedTextLinesResult result) {
        long h = acquire();
        try {
            nativeOnRecognizedTextLinesReceived(h, result);
        } finally {
            release();
        }
    }

    public void onProcessedDocumentResultReceived(ProcessedDocumentResult result) {
        long h = acquire();
        try {
            nativeOnProcessedDocumentResultReceived(h, result);
        } finally {
            release();
        }
    }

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
