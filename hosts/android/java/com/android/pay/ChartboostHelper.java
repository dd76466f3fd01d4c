package com.android.pay;

/** The rewarded-video service: tells the game when a video was watched to the end. */
public final class ChartboostHelper {
    private ChartboostHelper() {}

    /** The advertising SDK reports a rewarded video completed. */
    public static void onRewardedVideoCompleted() {
        completeRewardVideo();
    }

    /** Reports a rewarded video watched to the end to the game. */
    public static native void completeRewardVideo();
}
