package com.zembrix.test;

/**
 * The router's intermediate-result receiver peers through the control library: each callback
 * called on a peer as the SDK calls it, extra infos to call them with, and the last of the SDK's
 * own receiver callbacks that ran. Addresses are raw native pointers; each test gives back what it
 * made.
 */
public final class ReceiverControl {
    static {
        StandInControl.load();
    }

    private ReceiverControl() {
    }

    /** A native extra info holding copies of the texts; free it with {@link #freeInfo}. */
    public static native long makeInfo(String roi, String task, boolean sectionLevel, int sectionType);

    public static native void freeInfo(long info);

    /**
     * A new unit of the label recognizer's or document normalizer's class taken by the callback of
     * that name, answering {@code type}, one reference for the caller (given back with
     * {@link UnitControl#releaseUnit}); 0 for a callback of another module.
     */
    public static native long makeForeignUnit(String callback, long type);

    /** The SDK receiver of the peer whose record is at {@code record}. */
    public static native long receiverOf(long record);

    /**
     * Calls the SDK callback of that name ("OnColourImageUnitReceived", "OnTaskResultsReceived",
     * ...) on the peer with the unit or result and the info; false for an unknown name.
     */
    public static native boolean deliver(long record, String callback, long argument, long info);

    /**
     * The last of the SDK receiver's own callbacks that ran: "name receiver argument info" with
     * addresses in decimal, or "" before any.
     */
    public static native String lastDefault();
}
