/*
 * Builds the lottery screen and runs one draw at a time. A tap on a draw button picks the prize by
 * weight, takes the payment, grants the prize and saves before anything moves on screen. A chain
 * of timed actions then carries the highlight round the ring, each step scheduling the next, until
 * it stands on the stored result and the prize picture flies off. The drawing flag and the
 * disabled buttons keep a second draw out until that flight ends. The counters poll the archive in
 * each update, and the ticker label restarts itself after each pass, independently of the draws.
 */
#include "game/menus/CLotteryLayer.h"

#include <cstdio>
#include <string>

#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/app/CStringSet.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/menus/CPetPictures.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/FrameAnimation.h"
#include "game/ui/AnimateWithBlending.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

constexpr const char* kFont = "Arial";
constexpr int kGlyphW = 11, kGlyphH = 16;
constexpr float kRollFontSize = 25.6f;
constexpr float kRollSpeed = 60.f; // ticker, design units per second
constexpr int kBackPulseTag = 41;  // action tag of the back button's pulse
constexpr float kDigitScale = 2.f; // the 11 x 16 digits are drawn twice their size
// Both points are fractions of the board. The ring's rows lie between 0.175 and 0.58, so its
// middle is near 0.4 and not at half the board's height.
const zen::Vec2 kBoardCentre{0.5f, 0.4f};
const zen::Vec2 kPlayerPoint{0.82f, 0.76f};

/// What each prize index grants.
enum PrizeKind { PRIZE_PROP, PRIZE_NOTHING, PRIZE_PET, PRIZE_GOLD, PRIZE_DIAMOND };
struct Prize {
    PrizeKind kind;
    int value; // prop type, egg kind or amount
};
// The index ties several tables together: the weights, the ring positions, the pictures
// prize_1.png to prize_10.png and isPetPrize() all use this order. Moving a row here means moving
// it in all of them, and a pet row must stay at index 2 or 3.
constexpr Prize kPrizes[CLotteryLayer::kPrizeCount] = {
    {PRIZE_PROP, CONSUME_LIGHT},
    {PRIZE_NOTHING, 0},
    {PRIZE_PET, 1},
    {PRIZE_PET, 0},
    {PRIZE_GOLD, 500},
    {PRIZE_PROP, CONSUME_SPRINT},
    {PRIZE_PROP, CONSUME_RELAY},
    {PRIZE_PROP, CONSUME_DECELERATE},
    {PRIZE_PROP, CONSUME_DIE_SPRINT},
    {PRIZE_DIAMOND, 1},
};

// Turns fractions of a node's size into a point in that node's own coordinates, for placing its
// children. A node of 200 x 100 with (0.88, 0.5) gives (176, 50).
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

std::string numberText(long long value)
{
    // The longest value, the lowest 64-bit number, takes 20 characters with its sign, so 24 leaves
    // room for the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}

// Returns null when the label cannot be created, and the callers check for it. The font's cells
// start at '0', which suits the plain numbers passed here.
zen::LabelFixedWidth* makeDigits(const std::string& text)
{
    zen::LabelFixedWidth* label = zen::LabelFixedWidth::create(text, CLotteryLayer::kPriceFont, kGlyphW, kGlyphH, '0');
    if (label)
        label->setScale(kDigitScale);
    return label;
}

void replaceAll(std::string& text, const std::string& what, const std::string& with)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, since an empty one matches
    // everywhere and the loop would not end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

const int CLotteryLayer::LotteryCost[2] = {1000, 5};
// Both weight tables add up to 10000, so a weight of 50 is a chance of 0.5 percent. Index 1, the
// empty prize, weighs 0 in both and is never granted. Without a free pet slot the weights of
// indices 2 and 3 fall to index 4: 2250 instead of 2000 here, 2900 instead of 1700 in the advanced
// table.
const int CLotteryLayer::NormalWeight[kPrizeCount] = {4500, 0, 50, 200, 2000, 500, 500, 1000, 1150, 100};
const int CLotteryLayer::AdvanceWeight[kPrizeCount] = {3000, 0, 1000, 200, 1700, 1000, 1000, 1000, 1000, 100};
const int CLotteryLayer::PhoneNumHead[kPhoneHeadCount] = {130, 131, 132, 133, 134, 135, 136, 137, 138, 139,
                                                          150, 151, 152, 153, 155, 156, 157, 158, 159, 180,
                                                          181, 182, 183, 184, 185, 186, 187, 188, 189};
// Listed clockwise from the upper left, with index 9 next to index 0. The highlight moves by
// adding one to the index, so neighbours in this table must be neighbours on the board.
const zen::Vec2 CLotteryLayer::LotteryPosition[kPrizeCount] = {
    {0.25f, 0.58f},  {0.5f, 0.58f},  {0.75f, 0.58f},  {0.75f, 0.445f}, {0.75f, 0.31f},
    {0.75f, 0.175f}, {0.5f, 0.175f}, {0.25f, 0.175f}, {0.25f, 0.31f},  {0.25f, 0.445f}};
const zen::Vec2 CLotteryLayer::StartPosition[3] = {{0.1f, 0.6f}, {0.55f, 0.2f}, {0.8f, 0.65f}};

// [SECTION] The draw's rules

const int* CLotteryLayer::weightsOf(int kind)
{
    // Anything but 1 counts as a normal draw, the same reading that onLottery() gives to a
    // button's tag.
    return kind == 1 ? AdvanceWeight : NormalWeight;
}

// With the normal weights a draw of 0.46 becomes 4600. The running sums are 4500, 4500, 4550 and
// 4750, so the choice is index 3.
int CLotteryLayer::chooseByWeight(const int* weights, double draw)
{
    return weightedChoiceIndex(weights, kPrizeCount, draw);
}

int CLotteryLayer::usablePrize(int index, const int* weights, bool hasPetSlot)
{
    // The choice is -1 when no weight is positive. Starting from 0 then still ends in -1, because
    // the loop skips each place without weight.
    if (index < 0 || index >= kPrizeCount)
        index = 0;
    // Ten places at most: with every prize unusable the draw finds nothing instead of circling.
    for (int tried = 0; tried < kPrizeCount; ++tried, index = (index + 1) % kPrizeCount) {
        if (weights[index] <= 0)
            continue;
        // Skipping a pet moves the draw on to the next place: index 3 without a free slot becomes
        // index 4, the 500 gold.
        if (isPetPrize(index) && !hasPetSlot)
            continue;
        return index;
    }
    return -1;
}

// [SECTION] Factory and layout

CLotteryLayer* CLotteryLayer::create()
{
    return zen::createObject<CLotteryLayer>();
}

CLotteryLayer::~CLotteryLayer()
{
    // The flags record which sheets init() loaded, so a layer whose init() failed early unloads
    // only what it had added.
    if (m_bGlowSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kGlowSheetFile);
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

// The order matters: the sheets must be loaded before buildLayout() creates sprites by frame name,
// and the labels must exist before update() and updateRoll() write to them. Calling both here
// fills the counters and starts the ticker before the first frame.
bool CLotteryLayer::init()
{
    if (!CBaseLayer::init())
        return false;
    m_pArchive = CArchiveUtil::sharedArchive();
    zen::SpriteFrameCache& frames = zen::SpriteFrameCache::instance();
    m_bSheetLoaded = frames.addSpriteFramesWithFile(kSheetFile);
    m_bGlowSheetLoaded = frames.addSpriteFramesWithFile(kGlowSheetFile);
    if (!m_bSheetLoaded || !m_bGlowSheetLoaded) {
        zen::log("The lottery's pictures are missing.");
        return false;
    }
    if (!buildLayout())
        return false;
    scheduleUpdate();
    update(0.f);
    updateRoll();
    return true;
}

zen::Vec2 CLotteryLayer::boardPoint(const zen::Vec2& fraction) const
{
    return inside(m_pBoard, fraction.x, fraction.y);
}

bool CLotteryLayer::buildLayout()
{
    zen::Sprite* lower = zen::Sprite::create("game/background/background1_1.webp");
    zen::Sprite* upper = zen::Sprite::create("game/background/background1_2.webp");
    m_pBoard = zen::Sprite::createWithSpriteFrameName("lottery_background.png");
    if (!lower || !upper || !m_pBoard)
        return false;
    // The run's first backdrop, its second half stacked above for screens taller than it.
    lower->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    lower->setPosition(CDisplay::cx, CDisplay::bottom);
    addChild(lower, -2);
    upper->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    // The upper half is anchored at its bottom edge, so adding the lower half's height makes the
    // two meet without a gap.
    upper->setPosition(CDisplay::cx, CDisplay::bottom + lower->getContentSize().height);
    addChild(upper, -2);

    // The board fills the screen below the ticker strip.
    m_pBoard->setPosition(CDisplay::cx, CDisplay::bottom + 0.5f * (CDisplay::height - RollHeight));
    addChild(m_pBoard);
    return buildBoard() && buildButtons() && buildTicker();
}

bool CLotteryLayer::buildBoard()
{
    zen::Sprite* title = zen::Sprite::createWithSpriteFrameName("lottery_title.png");
    zen::Sprite* describe = zen::Sprite::createWithSpriteFrameName("lottery_describe.png");
    zen::Sprite* describe2 = zen::Sprite::createWithSpriteFrameName("lottery_describe2.png");
    zen::Sprite* goldPan = zen::Sprite::createWithSpriteFrameName("gold_bkg.png");
    zen::Sprite* diamondPan = zen::Sprite::createWithSpriteFrameName("diamond_bkg.png");
    if (!title || !describe || !describe2 || !goldPan || !diamondPan)
        return false;
    title->setPosition(boardPoint({0.5f, 0.875f}));
    m_pBoard->addChild(title, 2);
    // Each star is a child of the title, so its fractions refer to the title's size and not to the
    // board's.
    for (const zen::Vec2& at : StartPosition) {
        zen::Sprite* star = zen::Sprite::createWithSpriteFrameName("title_star.png");
        if (!star)
            return false;
        star->setPosition(inside(title, at.x, at.y));
        title->addChild(star);
        star->runAction(zen::RepeatForever::create(
            zen::Sequence::create({zen::ScaleTo::create(0.6f, 1.35f), zen::ScaleTo::create(0.6f, 0.7f)})));
    }
    describe->setPosition(boardPoint({0.33f, 0.775f}));
    m_pBoard->addChild(describe, 1);
    describe2->setPosition(boardPoint({0.33f, 0.715f}));
    m_pBoard->addChild(describe2, 1);
    goldPan->setPosition(boardPoint({0.78f, 0.775f}));
    m_pBoard->addChild(goldPan, 1);
    diamondPan->setPosition(boardPoint({0.78f, 0.715f}));
    m_pBoard->addChild(diamondPan, 1);
    m_pGoldLabel = makeDigits("0");
    m_pDiamondLabel = makeDigits("0");
    if (!m_pGoldLabel || !m_pDiamondLabel)
        return false;
    // Anchored at the right edge, so a growing number extends to the left and its last digit stays
    // in place.
    m_pGoldLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pGoldLabel->setPosition(inside(goldPan, 0.88f, 0.5f));
    goldPan->addChild(m_pGoldLabel);
    m_pDiamondLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pDiamondLabel->setPosition(inside(diamondPan, 0.88f, 0.5f));
    diamondPan->addChild(m_pDiamondLabel);

    char name[32];
    for (int i = 0; i < kPrizeCount; ++i) {
        // File numbers start at 1, indices at 0: index 9 shows prize_10.png.
        std::snprintf(name, sizeof name, "prize_%d.png", i + 1);
        m_aPrizes[i] = zen::Sprite::createWithSpriteFrameName(name);
        if (!m_aPrizes[i])
            return false;
        m_aPrizes[i]->setPosition(boardPoint(LotteryPosition[i]));
        m_pBoard->addChild(m_aPrizes[i], 1);
    }
    m_pHighlight = zen::Sprite::create(kCheckFile);
    if (!m_pHighlight)
        return false;
    // The first position is index 1, the upper middle place. Later draws start from wherever the
    // last run stopped.
    m_pHighlight->setPosition(boardPoint(LotteryPosition[m_nPosition]));
    m_pBoard->addChild(m_pHighlight, 3);
    return true;
}

bool CLotteryLayer::buildButtons()
{
    zen::Menu* menu = zen::Menu::create();
    if (!menu)
        return false;
    // With the menu at the board's origin, points from boardPoint() hold unchanged for the items
    // inside it.
    menu->setPosition(0.f, 0.f);
    m_pBoard->addChild(menu, 4);

    constexpr const char* kButtons[2] = {"btn_lottery_normal.png", "btn_lottery_advance.png"};
    for (int kind = 0; kind < 2; ++kind) {
        CMenuItemSimple* item = CMenuItemSimple::createWithSpriteFrameName(
            kButtons[kind], this, zen::toSelCallFuncO(&CLotteryLayer::onLottery));
        zen::LabelFixedWidth* price = makeDigits(numberText(LotteryCost[kind]));
        if (!item || !price)
            return false;
        // onLottery() reads the draw kind back from this tag, so it must match the index into
        // LotteryCost and m_aDrawItems.
        item->setTag(kind);
        item->setPosition(boardPoint({kind == 0 ? 0.28f : 0.72f, 0.054f}));
        price->setPosition(inside(item, 0.62f, 0.3f));
        item->addChild(price);
        menu->addChild(item);
        m_aDrawItems[kind] = item;
    }

    char name[32];
    std::snprintf(name, sizeof name, "back_actor%d.png", static_cast<int>(m_pArchive->getFirstActor()) + 1);
    m_pBackItem = CMenuItemSimple::createWithSpriteFrameName(name, this,
                                                             zen::toSelCallFuncO(&CLotteryLayer::menu_back));
    zen::Sprite* tip = zen::Sprite::createWithSpriteFrameName("touch_back_tip.png");
    if (!m_pBackItem || !tip)
        return false;
    // The hero stands in the middle of the ring; tapping it leads home.
    m_pBackItem->setPosition(boardPoint({0.5f, 0.395f}));
    menu->addChild(m_pBackItem);
    tip->setPosition(boardPoint({0.5f, 0.262f}));
    // Starts invisible because the loop opens with a fade-in. One round takes 6 seconds: 0.5 in, 3
    // shown, 0.5 out, 2 hidden.
    tip->setOpacity(0);
    m_pBoard->addChild(tip, 4);
    tip->runAction(
        zen::RepeatForever::create(zen::Sequence::create({zen::FadeIn::create(0.5f), zen::DelayTime::create(3.f),
                                                          zen::FadeOut::create(0.5f), zen::DelayTime::create(2.f)})));
    return true;
}

bool CLotteryLayer::buildTicker()
{
    m_pRollStrip = zen::LayerColor::create(zen::Color4B{0, 0, 0, 150}, CDisplay::width, RollHeight);
    // The blank text is a placeholder: init() calls updateRoll() later, which sets the real text
    // and the starting position.
    m_pRollLabel = zen::LabelTrueType::create(" ", kFont, kRollFontSize);
    if (!m_pRollStrip || !m_pRollLabel)
        return false;
    m_pRollStrip->setPosition(CDisplay::left, CDisplay::top - RollHeight);
    addChild(m_pRollStrip, 5);
    m_pRollLabel->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    m_pRollLabel->setColor(zen::Color3B{255, 230, 120});
    m_pRollStrip->addChild(m_pRollLabel);
    return true;
}

// [SECTION] Drawing

zen::MenuItem* CLotteryLayer::getDrawButton(int kind) const
{
    return kind == 0 || kind == 1 ? m_aDrawItems[kind] : nullptr;
}

zen::Sprite* CLotteryLayer::getPrizeSprite(int i) const
{
    return i >= 0 && i < kPrizeCount ? m_aPrizes[i] : nullptr;
}

// The order of steps carries the rules here: choose, pay, grant, save, then animate. Each early
// return before the payment leaves the archive's balance alone, and the ring starts only once
// m_nResult holds a prize that has been granted.
void CLotteryLayer::onLottery(zen::Ref* sender)
{
    auto* item = dynamic_cast<zen::MenuItem*>(sender);
    if (!item || m_bDrawing)
        return;
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    const int kind = item->getTag() == 1 ? 1 : 0;
    const int* weights = weightsOf(kind);

    // Drawn before paying, so that a draw with no prize it could grant costs nothing.
    seedRandomWithTime();
    // The pet slot is checked before the payment, so a full stable moves the draw to another prize
    // instead of charging for a pet that has no place.
    const int result = usablePrize(chooseByWeight(weights, randomDraw()), weights, m_pArchive->hasMorePetSlot());
    if (result < 0) {
        zen::log("No lottery prize can be granted now.");
        return;
    }
    const bool paid = kind == 0 ? m_pArchive->spendGold(LotteryCost[0]) : m_pArchive->spendDiamond(LotteryCost[1]);
    if (!paid) {
        // A payment that fails drops the chosen prize and offers the currency for sale. The next
        // tap draws afresh.
        CPurchaseLayer::show(kind == 0 ? SALE_GOLD : SALE_DIAMOND, false);
        return;
    }
    m_nDrawKind = kind;
    // Granted and saved with the payment: the ring only shows it, so leaving early loses nothing.
    if (!getReward(result)) {
        if (kind == 0)
            m_pArchive->addGold(LotteryCost[0]);
        else
            m_pArchive->addDiamond(LotteryCost[1]);
        m_pArchive->saveArchive();
        zen::log("The lottery pet could not be made; the draw was refunded.");
        return;
    }
    m_nResult = result;
    m_pArchive->saveArchive();
    lotteryBegin();
}

// Expects an index from 0 to 9, which usablePrize() ensures. The pet fields are cleared first, so
// that a pet from an earlier draw does not show up as the picture of this one.
bool CLotteryLayer::getReward(int index)
{
    m_nPetStyle = 0;
    m_bPetRare = false;
    const Prize& prize = kPrizes[index];
    switch (prize.kind) {
    case PRIZE_PROP: {
        const auto type = static_cast<ConsumePropType>(prize.value);
        m_pArchive->setConsumePropCount(type, m_pArchive->getConsumePropCount(type) + 1);
        break;
    }
    case PRIZE_PET: {
        const PetArchiveInfo* pet = m_pArchive->getPet(prize.value);
        if (!pet)
            return false;
        // Style and rarity are copied because showPrize() needs them seconds later, when the ring
        // has stopped.
        m_nPetStyle = pet->style;
        m_bPetRare = pet->rare;
        break;
    }
    case PRIZE_GOLD:
        m_pArchive->addGold(prize.value);
        break;
    case PRIZE_DIAMOND:
        m_pArchive->addDiamond(prize.value);
        break;
    case PRIZE_NOTHING:
        break;
    }
    return true;
}

void CLotteryLayer::lotteryBegin()
{
    m_bDrawing = true;
    setDrawButtonsEnabled(false);
    pulseBackButton(false);
    m_nSlowCounter = 0;
    // Gives 20 to 29 fast steps, so the length of the run varies: a random 0.37 adds 3 and makes
    // 23. The number has no effect on the prize, which is already fixed.
    m_nFastSteps = kMinFastSteps + static_cast<int>(10.0 * randomDraw());
    // Stopping a blink midway could leave the highlight hidden, so it is made visible right after.
    m_pHighlight->stopAllActions();
    m_pHighlight->setVisible(true);
    stepResult();
}

void CLotteryLayer::stepResult()
{
    float delay;
    if (m_nFastSteps > 0) {
        --m_nFastSteps;
        delay = MinJumpDelay;
    } else {
        delay = static_cast<float>(m_nSlowCounter) * JumpDelayInterval + MinJumpDelay;
        // Checked only once the wait has passed its limit, so the highlight can run over the
        // winning place earlier without stopping. As the ring has ten places, at most nine of the
        // longest steps are needed.
        if (delay > MaxJumpDelay && m_nPosition == m_nResult) {
            showPrize();
            return;
        }
        // The counter stops at 10, where the wait is 0.51 seconds, so the last steps keep an even
        // pace.
        if (delay <= MaxJumpDelay)
            ++m_nSlowCounter;
    }
    // The index moves on before the wait and the picture after it, in stepArrive(). During the
    // wait m_nPosition is therefore the place the highlight is heading for.
    m_nPosition = (m_nPosition + 1) % kPrizeCount;
    m_pHighlight->runAction(zen::Sequence::create(
        {zen::DelayTime::create(delay), zen::CallFunc::create(this, &CLotteryLayer::stepArrive)}));
}

void CLotteryLayer::stepArrive()
{
    m_pHighlight->setPosition(boardPoint(LotteryPosition[m_nPosition]));
    CPlatformUtil::sharedInstance()->playEffect("sound/lottery_step.ogg");
    stepResult();
}

// Two timelines run side by side. The highlight waits 0.8 seconds and blinks for 0.5, and the
// hidden prize appears just then, at 1.3. It grows towards the middle for 0.6, rests for 0.8 and
// shrinks away for 0.5, so the draw ends after 3.2 seconds.
void CLotteryLayer::showPrize()
{
    auto holder = zen::RefPtr<zen::Node>(zen::Node::create());
    zen::Sprite* glow = zen::Sprite::createWithSpriteFrameName("lottery_result_bkg_1.png");
    zen::Sprite* picture = nullptr;
    // A pet shows its own picture instead of the egg on the ring. With style 0 the ring's picture
    // is used.
    if (isPetPrize(m_nResult) && m_nPetStyle > 0) {
        picture = zen::Sprite::create(CPetPictures::bigPictureFile(m_nPetStyle, m_bPetRare));
        if (picture)
            picture->setScale(0.5f);
    } else {
        char name[32];
        std::snprintf(name, sizeof name, "prize_%d.png", m_nResult + 1);
        picture = zen::Sprite::createWithSpriteFrameName(name);
    }
    if (!holder || !glow || !picture) {
        // Nothing to fly: the draw is still over and already kept.
        onPrizeShown();
        return;
    }
    // The fade-out runs on the holder, and cascading passes it on to the glow and the picture.
    holder->setCascadeOpacityEnabled(true);
    holder->setPosition(boardPoint(LotteryPosition[m_nResult]));
    holder->setVisible(false);
    if (zen::Animation* frames = createFrameAnimation("lottery_result_bkg_%d.png", 0.08f))
        glow->runAction(zen::RepeatForever::create(AnimateWithBlending::createAdditive(frames)));
    holder->addChild(glow, 0);
    holder->addChild(picture, 1);
    m_pBoard->addChild(holder.get(), 6);
    m_pShownPrize = holder;

    const float scale = holder->getScale();
    holder->runAction(zen::Sequence::create(
        {zen::DelayTime::create(1.3f), zen::Show::create(),
         zen::Spawn::create(
             {zen::MoveTo::create(0.6f, boardPoint(kBoardCentre)), zen::ScaleTo::create(0.6f, 1.2f * scale)}),
         zen::DelayTime::create(0.8f),
         zen::Spawn::create({zen::MoveTo::create(0.5f, boardPoint(kPlayerPoint)),
                             zen::ScaleTo::create(0.5f, 0.2f * scale), zen::FadeOut::create(0.5f)}),
         zen::CallFunc::create(this, &CLotteryLayer::onPrizeShown), zen::RemoveSelf::create()}));
    m_pHighlight->runAction(
        zen::Sequence::create({zen::DelayTime::create(0.8f), zen::Blink::create(0.5f, 3), zen::Show::create()}));
}

void CLotteryLayer::onPrizeShown()
{
    m_pShownPrize = nullptr;
    m_bDrawing = false;
    setDrawButtonsEnabled(true);
    pulseBackButton(true);
}

void CLotteryLayer::setDrawButtonsEnabled(bool enabled)
{
    for (zen::MenuItem* item : m_aDrawItems)
        if (item)
            item->setEnabled(enabled);
}

// Stops the old pulse in both cases, so repeated calls do not stack pulses. The scale is reset
// because a pulse can be stopped anywhere between 1 and 1.1. The first pulse starts after the
// first draw, as only onPrizeShown() turns it on.
void CLotteryLayer::pulseBackButton(bool on)
{
    m_pBackItem->stopActionByTag(kBackPulseTag);
    m_pBackItem->setScale(1.f);
    if (!on)
        return;
    zen::Action* pulse = zen::RepeatForever::create(zen::Sequence::create(
        {zen::ScaleTo::create(0.15f, 1.1f), zen::DelayTime::create(0.1f), zen::ScaleTo::create(0.15f, 1.f)}));
    pulse->setTag(kBackPulseTag);
    m_pBackItem->runAction(pulse);
}

// Works during a draw too, without a check of m_bDrawing, because the prize is saved before the
// ring starts.
void CLotteryLayer::menu_back(zen::Ref* sender)
{
    (void)sender;
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    CSceneManager::sharedManager()->runSceneByTag(SCENE_RANK_LIST, false);
}

void CLotteryLayer::update(float dt)
{
    (void)dt;
    // The label is rewritten only when the amount differs from the one shown; the initial -1 makes
    // the first call write even a balance of 0. With 5000 gold, a normal draw that wins 500 shows
    // 4500 in the next update, while the highlight is still running.
    if (m_pArchive->getGold() != m_nShownGold) {
        m_nShownGold = m_pArchive->getGold();
        m_pGoldLabel->setString(numberText(m_nShownGold));
    }
    if (m_pArchive->getDiamond() != m_nShownDiamond) {
        m_nShownDiamond = m_pArchive->getDiamond();
        m_pDiamondLabel->setString(numberText(m_nShownDiamond));
    }
}

// [SECTION] News ticker

std::string CLotteryLayer::generateRollInfo()
{
    seedRandomWithTime();
    char tel[32];
    // Three digits of prefix, four random digits and four stars give 11 characters, such as
    // 1301234****.
    std::snprintf(tel, sizeof tel, "%d%d****", PhoneNumHead[randomIntBetween(0, kPhoneHeadCount - 1)],
                  randomIntBetween(1000, 9999));
    char prizeKey[16];
    // The prize named is picked without the draw weights, so the ticker says nothing about the
    // real chances.
    std::snprintf(prizeKey, sizeof prizeKey, "prize%d", randomIntBetween(1, kPrizeCount));
    CStringSet* strings = CStringSet::sharedInstance();
    std::string text = strings->getLocalValue("lottery_roll");
    replaceAll(text, "{tel}", tel);
    replaceAll(text, "{prize}", strings->getLocalValue(prizeKey));
    return text;
}

// Keeps itself going: the last action of each pass calls it again after a pause of 1 to 5 seconds.
// One call from init() is enough, and a second one would set another chain moving the same label.
void CLotteryLayer::updateRoll()
{
    m_pRollLabel->setString(generateRollInfo());
    m_pRollLabel->setPosition(CDisplay::width, 0.5f * RollHeight);
    // Measured after the new text is set, because the distance depends on its width. With a strip
    // of 640 and a text of 200 the label travels 840 in 14 seconds and ends with its right edge at
    // the strip's left border.
    const float travel = CDisplay::width + m_pRollLabel->getContentSize().width * m_pRollLabel->getScaleX();
    m_pRollLabel->runAction(zen::Sequence::create({zen::MoveBy::create(travel / kRollSpeed, zen::Vec2{-travel, 0.f}),
                                                   zen::DelayTime::create(randomFloatBetween(1.f, 5.f)),
                                                   zen::CallFunc::create(this, &CLotteryLayer::updateRoll)}));
}
