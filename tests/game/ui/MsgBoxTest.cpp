// Message boxes: layouts, button pictures, closing on press and calling the handler.

#include <climits>

#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/UiFixture.h"

using namespace zrtest;

namespace {

// Builds message boxes in both looks, checks text, pictures and positions, then taps buttons to
// see the box close and the matching handler run. Expected places are fractions of the panel size,
// kBgW by kBgH; the label's are counted from the window's corner, the buttons' from their menu,
// which sits at the window centre. The helpers compare pictures by texture pointer, the one a
// button shows against the one cached under a file name. The later tests cover the order of
// closing and calling, references, and input that yields no box.
class MsgBoxTest : public UiTest {
protected:
    /// The texture the button shows at rest.
    static zen::Texture2D* restingPicture(zen::MenuItem* item)
    {
        // The two looks use different button classes, so both are tried; a null result means a
        // button of neither class, or no button at all.
        if (auto* simple = dynamic_cast<CMenuItemSimple*>(item))
            return simple->getNormalImage()->getTexture();
        if (auto* image = dynamic_cast<zen::MenuItemImage*>(item))
            return static_cast<zen::Sprite*>(image->getNormalImage())->getTexture();
        return nullptr;
    }
    static zen::Texture2D* picture(const std::string& name)
    {
        // The key is the path below the resource root, so "msg_btn_ok" becomes
        // "messagebox/msg_btn_ok.png".
        return zen::TextureCache::instance().getTextureForKey("messagebox/" + name + ".png");
    }

    HandlerProbe probe;
};

// Covers a pair of buttons, a single one on either side, and none. A pair sits a quarter of the
// panel width left and right of the centre, while a single button moves to the middle whichever
// side it was given for.
TEST_F(MsgBoxTest, GeneralBoxLaysOutTextAndButtonsOnTheBackground)
{
    struct Case {
        MsgButtonType left, right;
        const char* leftPicture;  // "" when there is no left button
        const char* rightPicture; // "" when there is no right button
        float leftX, rightX;      // from the window centre, fractions of the background width
    };
    const Case cases[] = {
        {MSG_BTN_CANCEL, MSG_BTN_OK, "msg_btn_cancel", "msg_btn_ok", -0.25f, 0.25f},
        {MSG_BTN_UNLOCK, MSG_BTN_PURCHASE, "msg_btn_unlock", "msg_btn_purchase", -0.25f, 0.25f},
        {MSG_BTN_UPDATE, MSG_BTN_NONE, "msg_btn_update", "", 0.f, 0.f},
        {MSG_BTN_NONE, MSG_BTN_IGNORE, "", "msg_btn_ignore", 0.f, 0.f},
        {MSG_BTN_NONE, MSG_BTN_NONE, "", "", 0.f, 0.f},
    };
    const zen::Vec2 centre = winCentre();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leftPicture) + " | " + c.rightPicture);
        CMsgBox* box = CMsgBox::create("gear_err", c.left, c.right, &probe, kFirst, kSecond);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getLeftType(), c.left);
        // The types are kept as passed in, including MSG_BTN_NONE for a side without a button.
        EXPECT_EQ(box->getRightType(), c.right);
        EXPECT_EQ(box->getColor(), zen::Color3B(0, 0, 0));
        // Black at 200 of 255 dims the scene behind the box but leaves it visible.
        EXPECT_EQ(box->getOpacity(), 200);
        EXPECT_EQ(box->getContentSize(), zen::Director::getInstance()->getWinSize());

        zen::Sprite* bg = box->getBackground();
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->getTexture(), zen::TextureCache::instance().getTextureForKey("messagebox/msg_background.png"));
        EXPECT_EQ(bg->getPosition(), centre);

        zen::LabelTrueType* label = box->getLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "gear_err");
        EXPECT_EQ(label->getFontName(), "Arial");
        EXPECT_FLOAT_EQ(label->getFontSize(), 22.f);
        // The text wraps at 85 percent of the panel width, which leaves a margin on both sides.
        EXPECT_FLOAT_EQ(label->getDimensions().width, 0.85f * kBgW);
        EXPECT_EQ(label->getHorizontalAlignment(), zen::TextAlign::Center);
        // Anchored at its top middle, the label grows downwards, so its first line stays at the
        // same height however long the text is.
        EXPECT_EQ(label->getAnchorPoint(), zen::Vec2(0.5f, 1.f));
        EXPECT_EQ(label->getPosition(), zen::Vec2(centre.x, centre.y + 0.35f * kBgH));
        // A short text is not shrunk; the test for long texts covers the limits.
        EXPECT_FLOAT_EQ(label->getScale(), 1.f);

        ASSERT_NE(box->getMenu(), nullptr);
        // The menu's origin is the window centre, so the button positions below are plain offsets
        // from it.
        EXPECT_EQ(box->getMenu()->getPosition(), centre);
        // Counts the sides that name a picture: cancel with ok gives 2, update alone gives 1, and
        // the last case gives 0.
        const std::size_t buttons = (c.leftPicture[0] ? 1u : 0u) + (c.rightPicture[0] ? 1u : 0u);
        EXPECT_EQ(box->getMenu()->getChildrenCount(), buttons);
        if (c.leftPicture[0]) {
            zen::MenuItem* left = box->getLeftButton();
            ASSERT_NE(left, nullptr);
            EXPECT_NE(dynamic_cast<CMenuItemSimple*>(left), nullptr);
            EXPECT_EQ(restingPicture(left), picture(c.leftPicture));
            EXPECT_EQ(left->getPosition(), zen::Vec2(c.leftX * kBgW, -0.25f * kBgH));
        } else {
            EXPECT_EQ(box->getLeftButton(), nullptr);
        }
        if (c.rightPicture[0]) {
            zen::MenuItem* right = box->getRightButton();
            ASSERT_NE(right, nullptr);
            EXPECT_NE(dynamic_cast<CMenuItemSimple*>(right), nullptr);
            EXPECT_EQ(restingPicture(right), picture(c.rightPicture));
            EXPECT_EQ(right->getPosition(), zen::Vec2(c.rightX * kBgW, -0.25f * kBgH));
        } else {
            EXPECT_EQ(box->getRightButton(), nullptr);
        }
    }
}

// The one-button and the two-button box come from two overloads and differ in font size, text
// height and button place, so each has its own row of numbers.
TEST_F(MsgBoxTest, SystemFontBoxesUseTheDefaultFontAndTwoPictureButtons)
{
    struct Case {
        bool twoButtons;
        float fontSize;
        float labelY; // above the background centre, fractions of its height
        float leftX;  // from the window centre, fractions of the background width
    };
    const Case cases[] = {
        {false, 18.f, 0.3f, 0.f},
        {true, 20.f, 0.2f, -0.2f},
    };
    const zen::Vec2 centre = winCentre();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twoButtons ? "two buttons" : "one button");
        CMsgBox* box = c.twoButtons ? CMsgBox::createWithSystemFont("purchase_hero", MSG_BTN_CANCEL, MSG_BTN_PURCHASE,
                                                                    &probe, kFirst, kSecond)
                                    : CMsgBox::createWithSystemFont("purchase_hero", MSG_BTN_OK, &probe, kFirst);
        ASSERT_NE(box, nullptr);
        zen::LabelTrueType* label = box->getLabel();
        // The default font's name is not fixed here; it only has to differ from the one used by
        // the general box.
        EXPECT_NE(label->getFontName(), "Arial");
        EXPECT_FLOAT_EQ(label->getFontSize(), c.fontSize);
        // The label is enlarged by 1.3 after wrapping, so its wrap width must be smaller by the
        // same factor: 0.8 / 1.3 is about 0.615 of the panel width.
        EXPECT_FLOAT_EQ(label->getScale(), 1.3f);
        // Wrapped so that the enlarged text spans 0.8 of the panel, not more.
        EXPECT_FLOAT_EQ(label->getDimensions().width * label->getScale(), 0.8f * kBgW);
        EXPECT_EQ(label->getHorizontalAlignment(), zen::TextAlign::Center);
        EXPECT_EQ(label->getAnchorPoint(), zen::Vec2(0.5f, 1.f));
        EXPECT_EQ(label->getPosition(), zen::Vec2(centre.x, centre.y + c.labelY * kBgH));

        // This look uses items with a second picture for the pressed state, where the general look
        // tints a single one. The cast gives null for any other class.
        auto* left = dynamic_cast<zen::MenuItemImage*>(box->getLeftButton());
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->getPosition(), zen::Vec2(c.leftX * kBgW, -0.26f * kBgH));
        const char* leftName = c.twoButtons ? "msg_btn_cancel" : "msg_btn_ok";
        EXPECT_EQ(restingPicture(left), picture(leftName));
        ASSERT_NE(left->getSelectedImage(), nullptr);
        // The pressed picture is stored under the resting name plus "_hover", such as
        // "msg_btn_ok_hover".
        EXPECT_EQ(static_cast<zen::Sprite*>(left->getSelectedImage())->getTexture(),
                  picture(std::string(leftName) + "_hover"));
        if (c.twoButtons) {
            auto* right = dynamic_cast<zen::MenuItemImage*>(box->getRightButton());
            ASSERT_NE(right, nullptr);
            EXPECT_EQ(right->getPosition(), zen::Vec2(0.2f * kBgW, -0.26f * kBgH));
            EXPECT_EQ(restingPicture(right), picture("msg_btn_purchase"));
        } else {
            EXPECT_EQ(box->getRightButton(), nullptr);
        }
    }
}

// Runs a short, a long and a very long text through all three ways of building a box. What is
// fixed is not a size but the result: the words stay within the panel's sides and top, and end
// above the buttons.
TEST_F(MsgBoxTest, TextsOfAnyLengthStayInsideThePanelAndAboveTheButtons)
{
    const std::string longText =
        "Please confirm: buy 110 diamonds for 30.00 USD? The diamonds arrive as soon as the charge is done, "
        "and you can spend them on power, gold, heroes and pets.";
    // Six copies of the long text, more than a box would normally carry, to force the label to
    // adapt.
    std::string veryLong;
    for (int i = 0; i < 6; ++i)
        veryLong += longText + " ";
    const struct {
        const char* look;
        int kind; // 0 general, 1 one default-font button, 2 two default-font buttons
    } looks[] = {{"general", 0}, {"one button", 1}, {"two buttons", 2}};
    for (const auto& look : looks)
        for (const std::string& text : {std::string("Ok?"), longText, veryLong}) {
            SCOPED_TRACE(std::string(look.look) + ", " + std::to_string(text.size()) + " characters");
            CMsgBox* box = look.kind == 0   ? CMsgBox::create(text, MSG_BTN_CANCEL, MSG_BTN_OK, &probe, kFirst, kSecond)
                           : look.kind == 1 ? CMsgBox::createWithSystemFont(text, MSG_BTN_OK, &probe, kFirst)
                                            : CMsgBox::createWithSystemFont(text, MSG_BTN_CANCEL, MSG_BTN_PURCHASE,
                                                                            &probe, kFirst, kSecond);
            ASSERT_NE(box, nullptr);
            const zen::Rect panel = box->getBackground()->boundingBox();
            const zen::Rect words = box->getLabel()->boundingBox();
            EXPECT_GE(words.getMinX(), panel.getMinX());
            EXPECT_LE(words.getMaxX(), panel.getMaxX());
            EXPECT_LE(words.getMaxY(), panel.getMaxY());
            // Button boxes are relative to the menu while the label's box is not, so the menu's y
            // is added before they are compared.
            const zen::Vec2 menu = box->getMenu()->getPosition();
            // The one-button box has no right button, so null is skipped.
            for (zen::MenuItem* button : {box->getLeftButton(), box->getRightButton()})
                if (button) {
                    EXPECT_GE(words.getMinY(), menu.y + button->boundingBox().getMaxY())
                        << "the text runs over a button";
                }
            // A box may shrink its text to make it fit but never enlarge it past the normal scale
            // of its look, 1 or 1.3.
            EXPECT_LE(box->getLabel()->getScale(), look.kind == 0 ? 1.f : 1.3f);
        }
}

// The box closes in every case, even when the target or the handlers are null; those only decide
// whether a call follows.
TEST_F(MsgBoxTest, PressingAButtonClosesTheBoxThenCallsThatSidesHandler)
{
    struct Case {
        const char* what;
        bool pressLeft;
        bool withTarget;
        bool withHandlers;
        std::size_t firstCalls, secondCalls;
    };
    const Case cases[] = {
        {"left", true, true, true, 1, 0},
        {"right", false, true, true, 0, 1},
        {"left without a handler", true, true, false, 0, 0},
        {"right without a target", false, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe.first.clear();
        probe.second.clear();
        // Target and handlers are made null separately, because a call needs both of them.
        CMsgBox* box = CMsgBox::create("msg", MSG_BTN_CANCEL, MSG_BTN_OK, c.withTarget ? &probe : nullptr,
                                       c.withHandlers ? kFirst : nullptr, c.withHandlers ? kSecond : nullptr);
        ASSERT_NE(box, nullptr);
        box->show();
        // The box goes on the scene itself, not on the main layer.
        ASSERT_EQ(box->getParent(), scene);
        zen::MenuItem* pressed = c.pressLeft ? box->getLeftButton() : box->getRightButton();
        tap(centreOf(pressed));
        EXPECT_EQ(box->getParent(), nullptr) << "the box closes itself";
        EXPECT_EQ(scene->getChildByTag(CMsgBox::kShowTag), nullptr);
        EXPECT_EQ(probe.first.size(), c.firstCalls);
        EXPECT_EQ(probe.second.size(), c.secondCalls);
        // The handler gets the pressed button as its sender, not the box. With no calls recorded
        // the loop does nothing.
        for (zen::Ref* sender : probe.first)
            EXPECT_EQ(sender, pressed);
        for (zen::Ref* sender : probe.second)
            EXPECT_EQ(sender, pressed);
        // Comes after the last use of the box, which has already left the scene.
        frame();
    }
}

/// A screen that checks, when its handler runs, that the box has already left the scene.
class ClosingWatcher : public zen::Ref {
public:
    void onOk(zen::Ref*)
    {
        // Takes the parent at the moment of the call; looking after the tap could not tell which
        // came first, the closing or the handler.
        boxParentDuringCall = box->getParent();
        ++calls;
    }
    CMsgBox* box = nullptr;
    // Starts as a non-null marker that is only compared, never followed. Null afterwards therefore
    // proves that the handler ran and found the box without a parent.
    zen::Node* boxParentDuringCall = reinterpret_cast<zen::Node*>(1);
    int calls = 0;
};

TEST_F(MsgBoxTest, TheBoxIsRemovedBeforeTheHandlerRuns)
{
    // Lives on the stack, so the box has to be gone before the test returns; the release at the
    // end sees to that.
    ClosingWatcher watcher;
    CMsgBox* box = CMsgBox::create("msg", MSG_BTN_OK, MSG_BTN_NONE, &watcher,
                                   zen::toSelCallFuncO(&ClosingWatcher::onOk), nullptr);
    ASSERT_NE(box, nullptr);
    watcher.box = box;
    box->retain(); // kept for the check inside the handler
    box->show();
    // Drops the pool's reference, leaving the box to the scene and the test, much as in a running
    // game where the pool has been emptied since the box was made.
    zen::AutoreleasePool::instance().drain();
    tap(centreOf(box->getLeftButton()));
    EXPECT_EQ(watcher.calls, 1);
    EXPECT_EQ(watcher.boxParentDuringCall, nullptr);
    // Gives back the reference taken above, after the last check.
    box->release();
}

TEST_F(MsgBoxTest, ShowingTwiceAddsTheBoxOnceAtTheTop)
{
    CMsgBox* box = CMsgBox::create("msg", MSG_BTN_OK, MSG_BTN_NONE, nullptr, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    const std::size_t before = scene->getChildrenCount();
    box->show();
    // The second call must find the box already in place: the scene gains one child, not two.
    box->show();
    EXPECT_EQ(scene->getChildrenCount(), before + 1);
    EXPECT_EQ(scene->getChildByTag(CMsgBox::kShowTag), box);
    // The largest z order draws the box above its siblings, and the smallest priority number gives
    // it touches first.
    EXPECT_EQ(box->getZOrder(), INT_MAX);
    EXPECT_EQ(touches()->getPriority(box), INT_MIN);
}

TEST_F(MsgBoxTest, SwallowsTouchesOutsideItsButtonsAndABoxWithoutButtonsStays)
{
    TouchRecorder* below = TouchRecorder::create(-127);
    mainLayer->addChild(below);
    CMsgBox* box = CMsgBox::create("msg", MSG_BTN_NONE, MSG_BTN_NONE, &probe, kFirst, kSecond);
    ASSERT_NE(box, nullptr);
    box->show();
    // Two opposite corners and the middle of the panel: the box covers the whole window, not just
    // its picture.
    for (const zen::Vec2& p : {zen::Vec2{10.f, 10.f}, winCentre(), zen::Vec2{630.f, 950.f}})
        tap(p);
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(box->getParent(), scene) << "only its owner can remove a box without buttons";
    EXPECT_TRUE(probe.first.empty());
    EXPECT_TRUE(probe.second.empty());

    // Removing the box also ends its hold on touches, so the next tap reaches the recorder, the
    // first one to do so.
    box->removeFromParent();
    tap(zen::Vec2{10.f, 10.f});
    EXPECT_EQ(below->began, 1);
}

// Follows the target's reference count: 1 from new, 2 once the box holds it, and 1 again when
// setSelector puts another target in its place.
TEST_F(MsgBoxTest, HoldsItsTargetUntilItGoes)
{
    auto* target = new HandlerProbe();
    CMsgBox* box = CMsgBox::create("msg", MSG_BTN_OK, MSG_BTN_NONE, target, kFirst, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getSelector(), target);
    EXPECT_EQ(target->getReferenceCount(), 2u);
    auto* other = new HandlerProbe();
    // Only the target changes; the handler given at creation is kept and is later called on the
    // new one.
    box->setSelector(other);
    EXPECT_EQ(target->getReferenceCount(), 1u);
    box->show();
    // After this the scene alone keeps the box, so closing it can free it and with it the
    // reference to the target.
    zen::AutoreleasePool::instance().drain();
    tap(centreOf(box->getLeftButton()));
    // The count is read only after a frame has passed, when the closed box has let go.
    frame();
    EXPECT_EQ(other->first.size(), 1u);
    EXPECT_EQ(other->getReferenceCount(), 1u) << "the closed box let its target go";
    target->release();
    other->release();
}

// Each call gives null instead of a half-built box: empty text, no target in the default-font
// look, an unknown button type, or a picture that cannot be loaded.
TEST_F(MsgBoxTest, RefusesToBuildWhatCannotWork)
{
    EXPECT_EQ(CMsgBox::create("", MSG_BTN_OK, MSG_BTN_NONE, &probe, kFirst, nullptr), nullptr);
    EXPECT_EQ(CMsgBox::createWithSystemFont("", MSG_BTN_OK, MSG_BTN_CANCEL, &probe, kFirst, kSecond), nullptr);
    // The general look does accept a null target, as the test for pressing buttons shows; this one
    // does not.
    EXPECT_EQ(CMsgBox::createWithSystemFont("msg", MSG_BTN_OK, nullptr, kFirst), nullptr);
    EXPECT_EQ(CMsgBox::create("msg", static_cast<MsgButtonType>(9), MSG_BTN_NONE, &probe, kFirst, nullptr), nullptr);

    std::filesystem::remove(root_ / "messagebox/msg_btn_ok.png");
    // Emptying the cache matters, because a texture loaded earlier would otherwise still be found
    // after its file is gone.
    zen::TextureCache::instance().removeAllTextures();
    EXPECT_EQ(CMsgBox::create("msg", MSG_BTN_OK, MSG_BTN_NONE, &probe, kFirst, nullptr), nullptr);
    std::filesystem::remove(root_ / "messagebox/msg_background.png");
    zen::TextureCache::instance().removeAllTextures();
    // With no buttons asked for, the background is the only picture needed, so its absence alone
    // is enough to refuse.
    EXPECT_EQ(CMsgBox::create("msg", MSG_BTN_NONE, MSG_BTN_NONE, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(MsgBoxTest, ShowWithoutARunningSceneIsLoggedAndIgnored)
{
    // Leaves the director without a running scene. Building the box still works; only show needs a
    // scene.
    zen::Director::getInstance()->reset();
    CMsgBox* box = CMsgBox::create("msg", MSG_BTN_OK, MSG_BTN_NONE, nullptr, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    box->show();
    // The box is left unattached and show returns nothing, so the log line is the only sign of the
    // failure.
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(logCount("No running scene to show the message box in."), 1);
}

} // namespace
