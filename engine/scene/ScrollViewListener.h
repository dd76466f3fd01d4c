#pragma once
// What a scroll view tells the object that follows it.

namespace zen {

class ScrollView;

/// Receives a scroll view's news. Not retained by the view.
class ScrollViewListener {
public:
    virtual ~ScrollViewListener() = default;
    /// The content offset changed (by a drag, a fling, a bounce or setContentOffset).
    virtual void onScrolled(ScrollView* view) { (void)view; }
};

} // namespace zen
