package com.android.pay;

/** The game's way to the charge service of the channel the application was built for. */
public final class PayHelper {
    private static ICharge charge;

    private PayHelper() {}

    /** Installs the channel's charge service (null removes it). */
    public static void setCharge(ICharge service) {
        charge = service;
    }

    /** The current charge service, or null. */
    public static ICharge getCharge() {
        return charge;
    }

    /** Called by the game: charges pack {@code index}; without a service the charge fails at once. */
    public static void purchase(int index) {
        if (charge == null) {
            ICharge.purchaseFinished(index, false);
            return;
        }
        charge.purchase(index);
    }
}
