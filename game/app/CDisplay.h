#pragma once
// The visible rectangle of the screen in design units; every layout is placed in it.

/// Screen metrics, computed once after the design resolution is fixed. All values are
/// design units and stay 0 until init() runs.
class CDisplay {
public:
    /// Reads the director's visible origin and size and sets every member.
    static void init();

    static float width;  ///< visible width
    static float height; ///< visible height
    static float cx;     ///< horizontal centre: left + width × 0.5
    static float cy;     ///< vertical centre: bottom + height × 0.5
    static float left;   ///< x of the visible origin
    static float right;  ///< left + width
    static float top;    ///< bottom + height
    static float bottom; ///< y of the visible origin

private:
    CDisplay() = delete;
};
