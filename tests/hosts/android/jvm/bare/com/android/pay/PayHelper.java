package com.android.pay;

/** A charge helper without the methods the game calls. */
public final class PayHelper {
    private PayHelper() {}
}
