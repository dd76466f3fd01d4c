/*
 * Leaves decoding and waiting to the queue, and reads the state under the queue's own mutex.
 */
#include "engine/render/PendingImage.h"

#include "engine/render/ImageDecodeQueue.h"

namespace zen {

bool PendingImage::take(Image& out)
{
    return queue_.take(*this, out);
}

bool PendingImage::started() const
{
    std::lock_guard<std::mutex> lock(queue_.mutex_);
    return state_ != State::Queued;
}

} // namespace zen
