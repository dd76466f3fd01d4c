#pragma once
// Picture files decoded on worker threads while the main thread goes on, each waited for only
// when its pixels are wanted.

#include "engine/render/PendingImage.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zen {

/// The process-wide queue of picture decodes and its worker threads (up to three, one fewer than
/// the cores the process may use, at least one; started with the first picture).
class ImageDecodeQueue {
public:
    /// The process-wide queue.
    static ImageDecodeQueue& instance();
    ~ImageDecodeQueue();
    ImageDecodeQueue(const ImageDecodeQueue&) = delete;
    ImageDecodeQueue& operator=(const ImageDecodeQueue&) = delete;

    /// Queues the decode of the picture file at the resolved `path`, a preload: workers take
    /// preloads before the pictures of submitSoon, except while they are held. Main thread only.
    std::shared_ptr<PendingImage> submit(std::string path);
    /// Queues the decode of a picture a node asks for now. While preloads are held, these are
    /// all the workers take (a screen being built: its first frame draws them); a frame waiting
    /// for a picture decodes these meanwhile. Main thread only.
    std::shared_ptr<PendingImage> submitSoon(std::string path);
    /// Queues the decode of a picture that a screen's first frame shows, declared before the screen
    /// is built: workers take these before anything else, and a frame waiting for one of them
    /// decodes only the others meanwhile (whatever else it might pick could hold it up, and it may
    /// not even draw it). Main thread only.
    std::shared_ptr<PendingImage> submitFirst(std::string path);
    /// While on, workers leave the preloads alone (they are still decoded by whoever wants one);
    /// once off, they take them first. Off by default.
    void holdLater(bool on);
    /// While off, no worker decodes anything: each picture is decoded when it is wanted, and one
    /// never wanted is never decoded (for runs that draw nothing). On by default.
    void setDecodesAhead(bool on);
    /// True unless decoding ahead is off.
    bool decodesAhead() const { return ahead_; }
    /// Jobs waiting in the queue's lines (taken ones may linger until a worker passes them).
    std::size_t queuedCount();
    /// Number of worker threads running (0 before the first picture).
    std::size_t workerCount() const { return workers_.size(); }

private:
    friend class PendingImage;
    ImageDecodeQueue() = default;

    /// PendingImage::take.
    bool take(PendingImage& job, Image& out);
    /// Which line a picture waits in.
    enum class Line { First, Soon, Later };
    std::shared_ptr<PendingImage> queue(std::string path, Line line);
    /// Pops the first job of `from` that is still queued and wanted and marks it decoding, or
    /// null; under the lock.
    std::shared_ptr<PendingImage> nextJob(std::deque<std::shared_ptr<PendingImage>>& from);
    void work();
    /// Decodes `job` outside the lock and marks it done.
    void decode(PendingImage& job);

    std::mutex mutex_;
    std::condition_variable queued_;                  ///< a job was queued, or the queue stops
    std::condition_variable done_;                    ///< a job is done
    std::deque<std::shared_ptr<PendingImage>> first_; ///< pictures a screen's first frame shows
    std::deque<std::shared_ptr<PendingImage>> soon_;  ///< pictures asked for by nodes
    std::deque<std::shared_ptr<PendingImage>> jobs_;  ///< preloads
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    bool holding_ = false; ///< jobs_ are not for the workers now
    bool ahead_ = true;    ///< workers may decode at all
};

} // namespace zen
