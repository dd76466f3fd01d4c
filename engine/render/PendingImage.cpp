#include "engine/render/PendingImage.h"

#include "engine/render/ImageDecodeQueue.h"

namespace zen {

bool PendingImage::take(Image& out)
{
    return queue_.take(*this, out);
}

} // namespace zen
