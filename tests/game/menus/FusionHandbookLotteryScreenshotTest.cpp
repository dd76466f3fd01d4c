// The fusion screen, the handbook and the lottery drawn off-screen at 640 × 960, as a player sees
// them. The pictures are kept in the build tree (screenshots/) for a look; the checks read a few
// pixels that must show what the screen is about, and the log must name no missing picture or text.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CLotteryLayer.h"
#include "game/menus/CPetHandBook.h"
#include "game/menus/CPetHandBookDesc.h"
#include "game/menus/CPetLayer.h"
#include "game/menus/ConfusionLayer.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/ScreenFixture.h"

using namespace zrtest;

namespace {

class ScreenshotTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!drawOffscreen())
            GTEST_SKIP() << "SDL cannot draw off-screen here";
    }

    /// The pixel under the point at fractions (fx, fy) of `node`.
    static zen::Color4B pixelIn(const zen::Image& image, const zen::Node* node, float fx, float fy)
    {
        const zen::Size& s = node->getContentSize();
        const zen::Vec2 px = zen::Director::getInstance()->convertDesignToFrame(
            node->convertToWorldSpace({fx * s.width, fy * s.height}));
        return image.pixel(static_cast<int>(px.x), static_cast<int>(px.y));
    }
    static int brightness(const zen::Color4B& c) { return c.r + c.g + c.b; }

    /// No line of the log says that a picture, a frame or a text is missing.
    void expectNothingMissing() const
    {
        for (const std::string& line : logs) {
            EXPECT_EQ(line.find("Cannot find"), std::string::npos) << line;
            EXPECT_EQ(line.find("no sprite frame"), std::string::npos) << line;
            EXPECT_EQ(line.find("missing"), std::string::npos) << line;
        }
    }

    template <class T>
    static T* shown()
    {
        T* found = nullptr;
        for (zen::Node* child : runningScene()->getChildren())
            if (auto* node = dynamic_cast<T*>(child))
                found = node;
        return found;
    }
};

TEST_F(ScreenshotTest, TheFusionListAndTheFusionHalfway)
{
    ownPet(1, 3, false, 9, -1);
    for (int id = 2; id <= 8; ++id)
        ownPet(id, id, id % 3 == 0, 9, -1, PET_BULLET_PLAIN1, static_cast<BulletAttr>(id % 5));
    archive()->setTempSelectPet(1);
    ASSERT_TRUE(openScene(SCENE_PET_FUSION));
    auto* fusion = mainLayerAs<ConfusionLayer>();
    ASSERT_NE(fusion, nullptr);
    step(10);
    const zen::Image list = shoot("fusion_list");
    // A candidate's frame is lighter than the board around it.
    EXPECT_GT(brightness(pixelIn(list, fusion->getCandidateButton(2), 0.5f, 0.9f)), 150);

    tapNode(fusion->getCandidateButton(4));
    step(10);
    shoot("fusion_confirm");
    tapNode(shownBox()->getRightButton());
    stepFor(0.6f + 0.45f);
    ASSERT_NE(fusion->getEffectNode(), nullptr);
    const zen::Image halfway = shoot("fusion_halfway");
    // The flash at the centre of the screen.
    const zen::Vec2 centre = zen::Director::getInstance()->convertDesignToFrame({320.f, 480.f});
    EXPECT_GT(brightness(halfway.pixel(static_cast<int>(centre.x), static_cast<int>(centre.y))), 600);
    stepFor(0.4f);
    shoot("fusion_reveal");
    stepFor(2.f);
    EXPECT_FALSE(fusion->isAnimating());
    expectNothingMissing();
}

TEST_F(ScreenshotTest, TheHandbookOverThePetScreenAndADescriptionCard)
{
    ownPet(1, 1, false, 0);
    ownPet(2, 3, true, 9, -1, PET_BULLET_PLAIN3, BULLET_ATTR_FIRE);
    ownPet(3, 6, false, 4, 0, PET_BULLET_INTEL, BULLET_ATTR_DARK);
    ownPet(4, 8, true, 12, 0, PET_BULLET_ELECT, BULLET_ATTR_ELECTRICITY);
    archive()->setFollowPetId(PET_FOLLOW_LEFT, 3);
    ASSERT_TRUE(openScene(SCENE_PET));
    auto* pets = mainLayerAs<CPetLayer>();
    ASSERT_NE(pets, nullptr);
    tapNode(pets->getHandbookButton());
    step(10);
    CPetHandBook* book = shown<CPetHandBook>();
    ASSERT_NE(book, nullptr);
    const zen::Image grid = shoot("handbook");
    EXPECT_EQ(book->getCounterLabel()->getString(), "4/18");

    tapNode(book->getEntry(5)); // picture 3, rare
    step(10);
    CPetHandBookDesc* card = shown<CPetHandBookDesc>();
    ASSERT_NE(card, nullptr);
    const zen::Image desc = shoot("handbook_card");
    ASSERT_NE(card->getRarityIcon(), nullptr);
    EXPECT_GT(brightness(pixelIn(desc, card->getRarityIcon(), 0.5f, 0.6f)), 300);
    expectNothingMissing();
}

TEST_F(ScreenshotTest, TheLotteryBeforeDuringAndAfterADraw)
{
    setGold(3000);
    setDiamond(12);
    ASSERT_TRUE(openScene(SCENE_LOTTERY));
    auto* lottery = mainLayerAs<CLotteryLayer>();
    ASSERT_NE(lottery, nullptr);
    stepFor(1.5f);
    const zen::Image still = shoot("lottery");
    // The draw buttons are green and purple.
    const zen::Color4B normal = pixelIn(still, lottery->getDrawButton(0), 0.2f, 0.5f);
    EXPECT_GT(normal.g, normal.r + 40);
    const zen::Color4B advanced = pixelIn(still, lottery->getDrawButton(1), 0.2f, 0.5f);
    EXPECT_GT(advanced.b, advanced.g + 40);

    tapNode(lottery->getDrawButton(1));
    stepFor(0.8f);
    ASSERT_TRUE(lottery->isDrawing());
    const zen::Image spin = shoot("lottery_spin");
    // The highlight's golden frame stands on a prize place of the ring.
    const zen::Color4B edge = pixelIn(spin, lottery->getHighlight(), 0.5f, 0.07f);
    EXPECT_GT(edge.r, 200);
    EXPECT_GT(edge.g, 160);

    for (int i = 0; i < 3600 && !(lottery->getShownPrize() && lottery->getShownPrize()->isVisible()); ++i)
        step();
    stepFor(0.7f);
    shoot("lottery_prize");
    for (int i = 0; i < 3600 && lottery->isDrawing(); ++i)
        step();
    step(5);
    shoot("lottery_after");
    expectNothingMissing();
}

} // namespace
