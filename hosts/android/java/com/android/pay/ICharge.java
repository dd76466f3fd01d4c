package com.android.pay;

/** A real-money charge service; it reports every charge's result to the game. */
public abstract class ICharge {
    /** Starts the charge of diamond pack {@code index}; the result must be reported once. */
    public abstract void purchase(int index);

    /** Reports the result of a charge to the game. */
    public static native void purchaseFinished(int index, boolean ok);
}
