#pragma once
// One picture file in the decode queue.

#include "engine/render/Image.h"

#include <string>

namespace zen {

class ImageDecodeQueue;

/// A picture file queued for decoding: decoded by a worker thread, or by whoever wants it first.
class PendingImage {
public:
    /// The resolved path of the picture file.
    const std::string& path() const { return path_; }
    /// Waits until the picture is decoded (decoding it on the calling thread when no worker has
    /// started it yet) and moves it into `out`; false when the file could not be decoded. Once only.
    bool take(Image& out);
    /// True once someone has begun decoding the picture (it is no longer waiting in line).
    bool started() const;

private:
    friend class ImageDecodeQueue;
    enum class State { Queued, Decoding, Done };

    PendingImage(ImageDecodeQueue& queue, std::string path) : queue_(queue), path_(std::move(path)) {}

    ImageDecodeQueue& queue_;
    std::string path_;
    State state_ = State::Queued; ///< guarded by the queue's mutex
    bool decoded_ = false;        ///< set before state_ becomes Done
    bool first_ = false;          ///< shown by a screen's first frame (ImageDecodeQueue::submitFirst)
    Image image_;                 ///< the decoded picture, written only by whoever decodes it
};

} // namespace zen
