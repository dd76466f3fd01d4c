/*
 * Builds a screen of pictures, number labels and one progress bar, then fills it from the shared
 * archive. init loads the sprite sheet, has buildLayout create the fixed parts, and calls setData
 * last, because setData writes through label and bar pointers that buildLayout has set and
 * checked. setData replaces the hero's and the bullet's pictures on each call, so it can run again
 * on a finished layout. menu_back hands over to the scene manager.
 */
#include "game/menus/CPersonInfoLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CActorPictures.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

constexpr const char* kBulletFont = "ui/personInfo/bulletNumFnt.png";
constexpr const char* kInfoFont = "ui/personInfo/infoFnt.png";
constexpr const char* kNumberFont = "ui/personInfo/numberFnt.png";
constexpr const zen::Color4B kDim{0, 0, 20, 90};
// The hero's body picture is drawn smaller than on the entrance screen, beside the bars.
constexpr float kActorScale = 0.7f;

zen::Vec2 screenAt(float fx, float fy)
{
    return {CDisplay::left + fx * CDisplay::width, CDisplay::bottom + fy * CDisplay::height};
}

// The point counts from the node's own corner and ignores its scale, so it suits children of that
// node. On a bar of 200 by 50, (0.93, 0.5) gives (186, 25).
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

// Returns null and adds nothing when the frame cannot be made. buildLayout turns that into a
// failure, while setData lets the hero's icon or name stay absent.
zen::Sprite* frameAt(zen::Node* parent, const char* frame, const zen::Vec2& position)
{
    zen::Sprite* sprite = zen::Sprite::createWithSpriteFrameName(frame);
    if (sprite) {
        sprite->setPosition(position);
        parent->addChild(sprite);
    }
    return sprite;
}

std::string number(long long value)
{
    return std::to_string(value);
}

} // namespace

CPersonInfoLayer* CPersonInfoLayer::create()
{
    return zen::createObject<CPersonInfoLayer>();
}

CPersonInfoLayer::~CPersonInfoLayer()
{
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

bool CPersonInfoLayer::init()
{
    if (!CBaseLayer::init())
        return false;
    // The sheet comes first because buildLayout looks up its frames by name. Storing the result in
    // the member at once lets the destructor unload the sheet even when a later step of init
    // fails.
    m_bSheetLoaded = zen::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheetFile);
    if (!m_bSheetLoaded) {
        zen::log("The person info screen's pictures are missing.");
        return false;
    }
    if (!buildLayout())
        return false;
    setData();
    CPlatformUtil::sharedInstance()->playBackground("bgm/normal.ogg", true);
    return true;
}

float CPersonInfoLayer::expPercent(int exp, int need)
{
    // A level that needs nothing (the top level, or a table without a row) shows a full bar.
    if (need <= 0)
        return 100.f;
    // Converting to float before multiplying keeps a large exp from overflowing an int. With need
    // 120, exp 30 gives 25, and exp 150 gives 125, which is cut to 100; a negative exp gives 0.
    return std::clamp(static_cast<float>(exp) * 100.f / static_cast<float>(need), 0.f, 100.f);
}

// [SECTION] Layout

bool CPersonInfoLayer::buildLayout()
{
    zen::Sprite* backdrop = zen::Sprite::create("ui/ui_background.webp");
    zen::LayerColor* dim = zen::LayerColor::create(kDim);
    if (!backdrop || !dim)
        return false;
    backdrop->setPosition(CDisplay::cx, CDisplay::cy);
    const float pictureHeight = backdrop->getContentSize().height;
    // Enlarges a picture that is shorter than the display until the heights match: 800 on a
    // display of 960 gives a scale of 1.2. A taller picture keeps its size, and a zero height
    // never reaches the division.
    if (pictureHeight > 0.f && pictureHeight < CDisplay::height)
        backdrop->setScale(CDisplay::height / pictureHeight);
    addChild(backdrop);
    addChild(dim);

    if (!frameAt(this, "word_personInfo.png", screenAt(0.55f, 0.925f)))
        return false;
    zen::Menu* menu = zen::Menu::create();
    m_pBackButton = CMenuItemSimple::createWithSpriteFrameName("btn_back.png", this,
                                                               zen::toSelCallFuncO(&CPersonInfoLayer::menu_back));
    if (!menu || !m_pBackButton)
        return false;
    menu->setPosition(0.f, 0.f);
    m_pBackButton->setPosition(screenAt(0.1f, 0.925f));
    menu->addChild(m_pBackButton);
    addChild(menu, 2);

    m_pActorBar = frameAt(this, "bar_actorInfo.png", screenAt(0.73f, 0.81f));
    zen::Node* levelBar = frameAt(this, "bar_personLevel.png", screenAt(0.73f, 0.695f));
    m_pBulletFrame = frameAt(this, "bulletFrame.png", screenAt(0.73f, 0.54f));
    zen::Node* coin = frameAt(this, "bar_coin.png", screenAt(0.265f, 0.405f));
    zen::Node* jewel = frameAt(this, "bar_jewel.png", screenAt(0.735f, 0.405f));
    zen::Node* topMark = frameAt(this, "bar_topMark.png", screenAt(0.5f, 0.315f));
    zen::Node* topInfo = frameAt(this, "bar_topInfo.png", screenAt(0.5f, 0.17f));
    zen::Node* gameNum = frameAt(this, "bar_gameNum.png", screenAt(0.5f, 0.05f));
    // This test must come before the labels are placed: inside() and addNumber() use these bars
    // without testing for null.
    if (!m_pActorBar || !levelBar || !m_pBulletFrame || !coin || !jewel || !topMark || !topInfo || !gameNum)
        return false;

    m_pLevelLabel = zen::LabelFixedWidth::create("", kInfoFont, 15, 18, '0');
    m_pBulletLevelLabel = zen::LabelFixedWidth::create("", kBulletFont, 27, 36, '0');
    if (!m_pLevelLabel || !m_pBulletLevelLabel)
        return false;
    m_pLevelLabel->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    m_pLevelLabel->setPosition(inside(levelBar, 0.08f, 0.68f));
    m_pLevelLabel->setScale(1.4f);
    levelBar->addChild(m_pLevelLabel);
    m_pBulletLevelLabel->setPosition(inside(m_pBulletFrame, 0.8f, 0.2f));
    // Z-order 2 keeps the number above the bullet picture, which setData adds later to the same
    // frame at 1.
    m_pBulletFrame->addChild(m_pBulletLevelLabel, 2);

    zen::Sprite* barBack = frameAt(levelBar, "progressBg.png", inside(levelBar, 0.5f, 0.3f));
    zen::Sprite* barFill = zen::Sprite::createWithSpriteFrameName("progresss.png");
    m_pExpBar = barFill ? zen::ProgressTimer::create(barFill) : nullptr;
    if (!barBack || !m_pExpBar)
        return false;
    m_pExpBar->setType(zen::ProgressTimerType::Bar);
    // Midpoint x 0 with a change rate of 1 across and 0 upwards makes the bar grow from its left
    // end at full height.
    m_pExpBar->setMidpoint(zen::Vec2{0.f, 0.f});
    m_pExpBar->setBarChangeRate(zen::Vec2{1.f, 0.f});
    m_pExpBar->setPosition(inside(barBack, 0.5f, 0.5f));
    barBack->addChild(m_pExpBar);

    m_pGoldLabel = addNumber(coin, 0.5f);
    m_pDiamondLabel = addNumber(jewel, 0.5f);
    m_pHighScoreLabel = addNumber(topMark, 0.5f);
    m_pDistanceLabel = addNumber(topInfo, 0.798f);
    m_pMonsterScoreLabel = addNumber(topInfo, 0.5f);
    m_pTopGoldLabel = addNumber(topInfo, 0.202f);
    m_pGameTimeLabel = addNumber(gameNum, 0.5f);
    return m_pGoldLabel && m_pDiamondLabel && m_pHighScoreLabel && m_pDistanceLabel && m_pMonsterScoreLabel &&
           m_pTopGoldLabel && m_pGameTimeLabel;
}

zen::LabelFixedWidth* CPersonInfoLayer::addNumber(zen::Node* bar, float fy)
{
    zen::LabelFixedWidth* label = zen::LabelFixedWidth::create("0", kNumberFont, 14, 16, '0');
    if (!label)
        return nullptr;
    // Anchored at its right edge, a number that gets longer grows to the left while its last digit
    // stays in place.
    label->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    label->setPosition(inside(bar, 0.93f, fy));
    label->setScale(1.3f);
    bar->addChild(label);
    return label;
}

// [SECTION] Values

void CPersonInfoLayer::setData()
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const ActorType actor = CActorPictures::valid(archive->getFirstActor());

    // The hero's pictures may change with the archive: replace whatever an earlier call put up.
    for (zen::Sprite** old : {&m_pActor, &m_pName, &m_pIcon, &m_pBullet})
        if (*old) {
            (*old)->removeFromParent();
            *old = nullptr;
        }
    m_pActor = zen::Sprite::create(CActorPictures::body(actor));
    if (m_pActor) {
        m_pActor->setPosition(screenAt(0.28f, 0.7f));
        m_pActor->setScale(kActorScale);
        addChild(m_pActor, 1);
    }
    m_pIcon = frameAt(m_pActorBar, CActorPictures::icon(actor), inside(m_pActorBar, 0.186f, 0.5f));
    m_pName = frameAt(m_pActorBar, CActorPictures::name(actor), inside(m_pActorBar, 0.63f, 0.5f));

    const int level = archive->getLevel(actor);
    // Levels count from 0 in the archive and from 1 on screen, so level 0 reads "<=>1". The
    // experience lookup below needs the unshifted level.
    m_pLevelLabel->setString("<=>" + number(level + 1));
    m_pExpBar->setPercentage(expPercent(archive->getPetExp(actor), archive->expOfLevel(actor, level)));

    // The stored bullet level is not checked by the archive: keep it within the bullet's levels so
    // that it always names one of the hero's bullet pictures.
    const AdvanceData* row = archive->findAdvanceData(actor, ADVANCE_BULLET);
    // Without a row the upper bound is 0, and max() keeps it from falling below the lower bound,
    // which std::clamp requires. With maxLv 9, a stored 12 becomes 9 and shows as 10; a stored -1
    // becomes 0 and shows as 1.
    const int bulletLevel = std::clamp(archive->getAdvanceLevel(actor, ADVANCE_BULLET), 0,
                                       row ? std::max(row->maxLv, 0) : 0);
    // Room for the longest result: 18 leading characters, two numbers of up to 11, the underscore,
    // 5 for the extension and the final zero make 47.
    char bullet[48];
    // Both numbers in the file name start at 1: hero value 0 with bullet level 2 gives
    // bullet1_3.webp.
    std::snprintf(bullet, sizeof bullet, "game/bullet/bullet%d_%d.webp", static_cast<int>(actor) + 1, bulletLevel + 1);
    m_pBullet = zen::Sprite::create(bullet);
    if (m_pBullet) {
        m_pBullet->setPosition(inside(m_pBulletFrame, 0.5f, 0.46f));
        m_pBulletFrame->addChild(m_pBullet, 1);
    }
    m_pBulletLevelLabel->setString(number(bulletLevel + 1));

    m_pGoldLabel->setString(number(archive->getGold()));
    m_pDiamondLabel->setString(number(archive->getDiamond()));
    m_pHighScoreLabel->setString(number(archive->getHeighScore()));
    m_pDistanceLabel->setString(number(archive->getHeightDistance()));
    m_pMonsterScoreLabel->setString(number(archive->getTopMonsterScore()));
    m_pTopGoldLabel->setString(number(archive->getTopGold()));
    m_pGameTimeLabel->setString(number(archive->getGameTime()));
}

void CPersonInfoLayer::menu_back(zen::Ref*)
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    CSceneManager::sharedManager()->runPrevSceneWithTransition();
}
