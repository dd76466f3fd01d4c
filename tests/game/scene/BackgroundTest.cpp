// The scrolling backdrop: its two picture sets, whole-unit scrolling and the wrap to the top.

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "game/scene/CBackground.h"
#include "tests/support/GameLayerFixture.h"

using namespace zrtest;

namespace {

class BackgroundTest : public SceneTest {};

// Steps the clock second by second until both sets have come up, giving up after 40 tries.
// Whichever set is drawn, its two files alternate: pictures 0 to 3 use files 1, 2, 1, 2.
TEST_F(BackgroundTest, StacksFourAlternatingPicturesOfOneSet)
{
    std::set<int> setsSeen;
    // The set is drawn from a generator seeded with the clock's seconds: over a few seconds both come up.
    for (int second = 0; second < 40 && setsSeen.size() < 2; ++second) {
        clock.setMicros((1'700'000'000LL + second) * 1'000'000);
        zen::RefPtr<CBackground> back = CBackground::create();
        ASSERT_NE(back, nullptr);
        const int k = back->getPictureSet();
        ASSERT_TRUE(k == 1 || k == 2);
        setsSeen.insert(k);
        for (int i = 0; i < CBackground::kPictureCount; ++i) {
            zen::Sprite* picture = back->getPicture(i);
            ASSERT_NE(picture, nullptr);
            const std::string name = "game/background/background" + std::to_string(k) + "_" +
                                     std::to_string(i % 2 + 1) + ".webp";
            EXPECT_TRUE(endsWith(picture->getTexture()->getPath(), name)) << picture->getTexture()->getPath();
            // With the anchor in the middle of the bottom edge, a picture's y is its lower border.
            // Stacking is then simply i times the height, which the scrolling tests below rely on.
            EXPECT_EQ(picture->getAnchorPoint(), zen::Vec2(0.5f, 0.f));
            EXPECT_FLOAT_EQ(picture->getPositionX(), CDisplay::cx);
            EXPECT_FLOAT_EQ(picture->getPositionY(), i * picture->getContentSize().height);
        }
    }
    EXPECT_EQ(setsSeen.size(), 2u);
}

TEST_F(BackgroundTest, OpacityCascadesToThePictures)
{
    zen::RefPtr<CBackground> back = CBackground::create();
    ASSERT_NE(back, nullptr);
    back->setOpacity(100);
    EXPECT_EQ(back->getPicture(2)->getDisplayedOpacity(), 100);
}

TEST_F(BackgroundTest, FailsWithoutItsPictures)
{
    // The asset root now points to a folder without the backdrop pictures, so create() has to
    // return null, not a backdrop with gaps.
    zen::FileUtils::instance().setAssetRoot(data_.string());
    EXPECT_EQ(CBackground::create(), nullptr);
}

TEST_F(BackgroundTest, ScrollsOnWholeUnits)
{
    zen::RefPtr<CBackground> back = CBackground::create();
    ASSERT_NE(back, nullptr);
    const float h = back->getPicture(0)->getContentSize().height;
    // 10.4 moves the pictures by 10. The next 0.5 brings the total to 10.9, and they must still
    // stand at 10: fractions are not rounded up.
    back->moveVertical(10.4f);
    for (int i = 0; i < CBackground::kPictureCount; ++i)
        EXPECT_FLOAT_EQ(back->getPicture(i)->getPositionY(), i * h - 10.f);
    back->moveVertical(0.5f);
    for (int i = 0; i < CBackground::kPictureCount; ++i)
        EXPECT_FLOAT_EQ(back->getPicture(i)->getPositionY(), i * h - 10.f);
}

TEST_F(BackgroundTest, APictureGoneBelowTheScreenGoesOnTopOfTheOneBeforeIt)
{
    zen::RefPtr<CBackground> back = CBackground::create();
    ASSERT_NE(back, nullptr);
    const float h = back->getPicture(0)->getContentSize().height;
    back->moveVertical(h);
    back->moveVertical(1.f); // picture 0's top is now 1 unit below the screen
    EXPECT_FLOAT_EQ(back->getPicture(0)->getPositionY(), -h - 1.f);
    // The wrap comes on the move after the picture has passed the edge. Picture 0 lies at -h - 1
    // and wraps now, while picture 3 goes to 3h - (h + 2) = 2h - 2. Picture 0 lands one height
    // above that, at 3h - 2.
    back->moveVertical(1.f);
    EXPECT_FLOAT_EQ(back->getPicture(0)->getPositionY(), 3.f * h - 2.f);
    for (int i = 1; i < CBackground::kPictureCount; ++i)
        EXPECT_FLOAT_EQ(back->getPicture(i)->getPositionY(), (i - 1) * h - 2.f);
}

TEST_F(BackgroundTest, LongScrollsKeepTheScreenCoveredOnWholeUnits)
{
    zen::RefPtr<CBackground> back = CBackground::create();
    ASSERT_NE(back, nullptr);
    const float h = back->getPicture(0)->getContentSize().height;
    // Mixes standstill, whole steps and fractions. One round of seven adds up to 79 units, so 3000
    // frames scroll nearly 34,000 units and give rounding errors plenty of room to pile up.
    const float deltas[] = {3.f, 7.3f, 13.9f, 0.f, 20.5f, 1.f, 33.3f};
    for (int frame = 0; frame < 3000; ++frame) {
        back->moveVertical(deltas[frame % 7]);
        std::vector<float> ys;
        for (int i = 0; i < CBackground::kPictureCount; ++i) {
            const float y = back->getPicture(i)->getPositionY();
            ASSERT_EQ(y, std::floor(y)) << "frame " << frame;
            ys.push_back(y);
        }
        // Wrapping changes which picture is lowest, so neighbours can only be compared after
        // sorting by height.
        std::sort(ys.begin(), ys.end());
        // Each picture sits exactly on the one below it, neither a gap nor an overlap (a seam that
        // grows with the speed), and together they reach from below the screen to above it.
        for (std::size_t i = 1; i < ys.size(); ++i)
            ASSERT_EQ(ys[i], ys[i - 1] + h) << "frame " << frame;
        ASSERT_LE(ys.front(), CDisplay::bottom) << "frame " << frame;
        ASSERT_GE(ys.back() + h, CDisplay::top) << "frame " << frame;
        // The upper bound catches a picture that wraps too far up, which the two coverage checks
        // before it would not notice.
        ASSERT_LE(ys.back(), CDisplay::top + 3.f * h) << "frame " << frame;
    }
}

} // namespace
