package com.android.pay;

/** The charge service of the "Huawei" channel: a price text per pack and a payment service. */
public class HuaweiCharge extends ICharge {
    /** Performs the payment and reports it back through {@link HuaweiCharge#finish}. */
    public interface Service {
        void startCharge(int index, HuaweiCharge charge);
    }

    private final String[] prices;
    private final Service service;

    /** {@code prices[i]} is the price text of pack i. */
    public HuaweiCharge(String[] prices, Service service) {
        this.prices = prices.clone();
        this.service = service;
    }

    /** The price text of pack {@code index} ("" for an unknown pack). */
    public String getPriceDesc(int index) {
        return index >= 0 && index < prices.length ? prices[index] : "";
    }

    @Override
    public void purchase(int index) {
        if (service == null) {
            finish(index, false);
            return;
        }
        service.startCharge(index, this);
    }

    /** The payment of pack {@code index} ended. */
    public void finish(int index, boolean ok) {
        purchaseFinished(index, ok);
    }
}
