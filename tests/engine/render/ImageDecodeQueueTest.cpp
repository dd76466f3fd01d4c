// Pictures decoded on worker threads: every picture comes out whole whoever decodes it, and a
// picture that cannot be decoded says so.
#include "engine/render/ImageDecodeQueue.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

using namespace zen;
using namespace zrtest;

namespace {

// A picture of its own for each index: size and corner colour tell them apart.
Image decodeQueuePicture(int i)
{
    Image img(3 + i, 2 + i % 3, Color4B{static_cast<uint8_t>(10 * i), 40, 200, 255});
    img.setPixel(0, 0, Color4B{1, static_cast<uint8_t>(i), 3, 128});
    return img;
}

} // namespace

TEST(ImageDecodeQueue, EveryPictureComesOutAsLoadFileDecodesItWhoeverGetsToItFirst)
{
    // Taken in reverse, the last pictures are wanted before any worker reaches them (decoded by the
    // taker) and the first ones long after (decoded by a worker): both must give the same pixels.
    TempDir dir;
    ImageDecodeQueue& queue = ImageDecodeQueue::instance();
    std::vector<std::shared_ptr<PendingImage>> jobs;
    for (int i = 0; i < 24; ++i)
        jobs.push_back(queue.submit(writePng(dir.file("p" + std::to_string(i) + ".png"), decodeQueuePicture(i))));
    EXPECT_GE(queue.workerCount(), 1u);
    EXPECT_LE(queue.workerCount(), 3u);
    for (int i = 23; i >= 0; --i) {
        Image out;
        ASSERT_TRUE(jobs[i]->take(out)) << jobs[i]->path();
        const Image want = decodeQueuePicture(i);
        ASSERT_EQ(out.width(), want.width()) << i;
        ASSERT_EQ(out.height(), want.height()) << i;
        EXPECT_TRUE(std::equal(out.data(), out.data() + out.byteSize(), want.data())) << "picture " << i;
    }
}

TEST(ImageDecodeQueue, APictureThatCannotBeDecodedComesOutFalseAndQuietly)
{
    // Quietly: a worker thread must not log; whoever takes it says what failed.
    TempDir dir;
    LogCapture logs;
    std::shared_ptr<PendingImage> broken = ImageDecodeQueue::instance().submit(
        writeBrokenPng(dir.file("broken.png"), Image(8, 8, kRed)));
    std::shared_ptr<PendingImage> missing = ImageDecodeQueue::instance().submit(dir.file("missing.png"));
    Image out;
    EXPECT_FALSE(broken->take(out));
    EXPECT_FALSE(missing->take(out));
    EXPECT_TRUE(logs.lines.empty());
}

TEST(ImageDecodeQueue, APictureHeldBackFromTheWorkersIsStillThereForWhoeverWantsIt)
{
    TempDir dir;
    ImageDecodeQueue& queue = ImageDecodeQueue::instance();
    queue.holdLater(true);
    std::shared_ptr<PendingImage> held = queue.submit(writePng(dir.file("held.png"), decodeQueuePicture(2)));
    std::shared_ptr<PendingImage> soon = queue.submitSoon(writePng(dir.file("soon.png"), decodeQueuePicture(3)));
    Image out;
    ASSERT_TRUE(soon->take(out));
    EXPECT_EQ(out.width(), decodeQueuePicture(3).width());
    ASSERT_TRUE(held->take(out)) << "taken while still held";
    EXPECT_EQ(out.width(), decodeQueuePicture(2).width());
    queue.holdLater(false);
}

TEST(ImageDecodeQueue, WithoutDecodingAheadPicturesNobodyWantsAnyMoreDoNotPileUp)
{
    // A run that draws nothing submits every picture it meets and never decodes one.
    TempDir dir;
    ImageDecodeQueue& queue = ImageDecodeQueue::instance();
    queue.setDecodesAhead(false);
    const std::size_t before = queue.queuedCount();
    const std::string path = writePng(dir.file("dropped.png"), decodeQueuePicture(1));
    std::shared_ptr<PendingImage> kept = queue.submitSoon(path);
    for (int i = 0; i < 200; ++i)
        queue.submit(path); // its texture went at once
    EXPECT_LE(queue.queuedCount(), before + 2) << "the one still held, and the last one";
    Image out;
    EXPECT_TRUE(kept->take(out));
    queue.setDecodesAhead(true);
}

TEST(ImageDecodeQueue, WithoutDecodingAheadAPictureIsDecodedOnlyWhenWanted)
{
    // Runs that draw nothing never want pixels: no worker spends a core on them. The file is gone
    // before it is wanted, so a worker that decoded it ahead would have given the picture.
    TempDir dir;
    ImageDecodeQueue& queue = ImageDecodeQueue::instance();
    queue.setDecodesAhead(false);
    std::shared_ptr<PendingImage> job = queue.submitSoon(writePng(dir.file("late.png"), decodeQueuePicture(1)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::filesystem::remove(dir.file("late.png"));
    Image out;
    EXPECT_FALSE(job->take(out)) << "decoded when wanted, after the file went";
    queue.setDecodesAhead(true);
}

TEST(ImageDecodeQueue, AFrameWaitingForAFirstPictureDecodesOnlyTheOtherFirstPicturesMeanwhile)
{
    // Another thread is decoding the wanted picture (a big one), so the taker helps meanwhile. The
    // files are gone before the helped-with pictures are taken: one decoded while helping still
    // comes out, one left alone fails.
    struct Case {
        const char* name;
        bool wantedIsFirst;
        bool soonIsHelpedWith;
    };
    const Case cases[] = {
        {"waiting for a first picture", true, false},
        {"waiting for a picture a node asked for", false, true},
    };
    ImageDecodeQueue& queue = ImageDecodeQueue::instance();
    queue.setDecodesAhead(false); // no worker: the test's own threads decode
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Image big(1200, 1200);
        uint8_t* p = big.data();
        for (std::size_t i = 0; i < big.byteSize(); ++i)
            p[i] = static_cast<uint8_t>(i * 2654435761u >> 13); // little for PNG to squeeze: a long decode
        const std::string wantedPath = writePng(dir.file("wanted.png"), big);
        std::shared_ptr<PendingImage> wanted = c.wantedIsFirst ? queue.submitFirst(wantedPath)
                                                               : queue.submitSoon(wantedPath);
        std::shared_ptr<PendingImage> first = queue.submitFirst(writePng(dir.file("first.png"), decodeQueuePicture(1)));
        std::shared_ptr<PendingImage> soon = queue.submitSoon(writePng(dir.file("soon.png"), decodeQueuePicture(2)));

        // The other thread plays the worker: taking a queued picture decodes it on the taker.
        Image byOther;
        std::thread other([&] { EXPECT_TRUE(wanted->take(byOther)); });
        while (!wanted->started())
            std::this_thread::yield();
        Image out;
        EXPECT_TRUE(wanted->take(out));
        other.join();
        std::filesystem::remove(dir.file("first.png"));
        std::filesystem::remove(dir.file("soon.png"));
        EXPECT_TRUE(first->take(out)) << "the other first picture is decoded while waiting";
        EXPECT_EQ(out.width(), decodeQueuePicture(1).width());
        EXPECT_EQ(soon->take(out), c.soonIsHelpedWith);
    }
    queue.setDecodesAhead(true);
}
