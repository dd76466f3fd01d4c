#include "engine/render/ImageDecodeQueue.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace zen {

namespace {

// Cores this process may run on (taskset and cgroups count; hardware_concurrency does not).
unsigned usableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

ImageDecodeQueue& ImageDecodeQueue::instance()
{
    static ImageDecodeQueue queue;
    return queue;
}

ImageDecodeQueue::~ImageDecodeQueue()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        first_.clear();
        soon_.clear();
        jobs_.clear();
    }
    queued_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

std::shared_ptr<PendingImage> ImageDecodeQueue::submit(std::string path)
{
    return queue(std::move(path), Line::Later);
}

std::shared_ptr<PendingImage> ImageDecodeQueue::submitSoon(std::string path)
{
    return queue(std::move(path), Line::Soon);
}

std::shared_ptr<PendingImage> ImageDecodeQueue::submitFirst(std::string path)
{
    return queue(std::move(path), Line::First);
}

std::shared_ptr<PendingImage> ImageDecodeQueue::queue(std::string path, Line line)
{
    Image::startDecoding();
    std::shared_ptr<PendingImage> job(new PendingImage(*this, std::move(path)));
    job->first_ = line == Line::First;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Not decoding ahead, no worker takes jobs: those whose textures are gone, or that were
        // decoded by whoever wanted them, would otherwise pile up for good.
        if (!ahead_)
            for (auto* waiting : {&first_, &soon_, &jobs_})
                std::erase_if(*waiting, [](const std::shared_ptr<PendingImage>& j) {
                    return j.use_count() == 1 || j->state_ != PendingImage::State::Queued;
                });
        (line == Line::First ? first_ : line == Line::Soon ? soon_ : jobs_).push_back(job);
    }
    if (workers_.empty() && ahead_) {
        const unsigned count = std::clamp(usableCores() - 1, 1u, 3u);
        for (unsigned i = 0; i < count; ++i)
            workers_.emplace_back(&ImageDecodeQueue::work, this);
    }
    queued_.notify_one();
    return job;
}

bool ImageDecodeQueue::take(PendingImage& job, Image& out)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (job.state_ == PendingImage::State::Queued) {
        // Wanted before a worker got to it: decoding it here is quicker than waiting in line.
        job.state_ = PendingImage::State::Decoding;
        lock.unlock();
        decode(job);
        lock.lock();
    }
    while (job.state_ != PendingImage::State::Done) {
        // A worker has it: rather than idle, decode the next picture the frame is likely to draw,
        // then look again. Waiting for a first picture, only the other first pictures: a picture
        // some node asked for may be long and not drawn at all (a hidden skill beam took 5 ms
        // past the moment the backdrop was done).
        std::shared_ptr<PendingImage> other = nextJob(first_);
        if (!other && !job.first_)
            other = nextJob(soon_);
        if (!other) {
            done_.wait(lock, [&job] { return job.state_ == PendingImage::State::Done; });
            break;
        }
        lock.unlock();
        decode(*other);
        other.reset();
        lock.lock();
    }
    out = std::move(job.image_);
    return job.decoded_;
}

std::size_t ImageDecodeQueue::queuedCount()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return first_.size() + soon_.size() + jobs_.size();
}

void ImageDecodeQueue::setDecodesAhead(bool on)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ahead_ = on;
    }
    queued_.notify_all();
}

void ImageDecodeQueue::holdLater(bool on)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        holding_ = on;
    }
    queued_.notify_all();
}

std::shared_ptr<PendingImage> ImageDecodeQueue::nextJob(std::deque<std::shared_ptr<PendingImage>>& from)
{
    while (!from.empty()) {
        std::shared_ptr<PendingImage> job = std::move(from.front());
        from.pop_front();
        // Skipped when taken already by whoever wanted it, or when nobody holds it any more (its
        // texture is gone).
        if (job->state_ == PendingImage::State::Queued && job.use_count() > 1) {
            job->state_ = PendingImage::State::Decoding;
            return job;
        }
    }
    return nullptr;
}

void ImageDecodeQueue::work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] {
            return stopping_ || (ahead_ && (!first_.empty() || !soon_.empty() || (!holding_ && !jobs_.empty())));
        });
        if (stopping_) {
            lock.unlock();
            Image::finishDecodingThread();
            return;
        }
        // A screen's first pictures are wanted by its first frame. After them the preloads, which
        // are what a screen declared it needs next; pictures nodes asked for are taken by the
        // frames that draw them too.
        std::shared_ptr<PendingImage> job = nextJob(first_);
        if (!job)
            job = nextJob(holding_ || jobs_.empty() ? soon_ : jobs_);
        if (!job)
            continue;
        lock.unlock();
        decode(*job);
        job.reset();
        lock.lock();
    }
}

void ImageDecodeQueue::decode(PendingImage& job)
{
    // Only this thread touches the job's picture until it is marked done.
    const bool ok = job.image_.loadFileQuietly(job.path_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job.decoded_ = ok;
        job.state_ = PendingImage::State::Done;
    }
    done_.notify_all();
}

} // namespace zen
