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
 * reaches no receiver. Override the callbacks of interest; the others run the SDK's default. The
 * router calls them on its own worker threads, several at once.
 *
 * <p>Each filter owns a native peer, which {@link #close()} destroys after every router that holds
 * the filter has let go of it. While a router holds it, the router keeps the filter reachable.
 */
public abstract class CapturedResultFilter extends NativeObject {
    /** Address of the native peer's record, read by the bridge; 0 when this class level made none. */
    protected long mInstance;

    final PeerHolders holders = new PeerHolders(this);

    protected CapturedResultFilter() {
        NativeLibrary.load();
        long handle = nativeCreateInstance(this);
        if (handle != 0) {
            mInstance = handle;
            own(handle, CapturedResultFilter::nativeDestroyInstance, null);
        }
    }

    /** Takes this object away from the routers that hold it, then destroys its peer. */
    @Override
    public void close() {
        holders.letGoAll();
        super.close();
    }

    /** The result item types whose parts the filter sees. */
    public int getFilteredResultItemTypes() {
        long h = acquire();
        try {
            return nativeGetFilteredResultItemTypes(h);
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
