/*
 * Puts up a small scene to run the desktop host with: a coloured layer holding a title and a hint.
 * The delegate configures the director, builds the layer and runs the scene; the layer then moves
 * its title on touches and asks the director to end on the back key, which stops the host's frame
 * loop.
 */
#include "hosts/desktop/DemoDelegate.h"

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace zen {

namespace {

// The demo's one layer: the title follows the finger, back quits.
class DemoLayer : public LayerColor {
public:
    static DemoLayer* create()
    {
        auto* l = new DemoLayer();
        // The layer is not in the autorelease pool yet, so a failed one is deleted directly.
        if (!l->initWithColor(Color4B{24, 32, 64, 255})) {
            delete l;
            return nullptr;
        }
        l->autorelease();
        return l;
    }
    using LayerColor::initWithColor;
    bool initWithColor(const Color4B& color, float width, float height) override
    {
        if (!LayerColor::initWithColor(color, width, height))
            return false;
        Director* d = Director::getInstance();
        const Vec2 origin = d->getVisibleOrigin();
        const Size visible = d->getVisibleSize();
        // Counted from the visible origin: with origin (0, 0) and 640 × 960 visible, the title
        // sits at (320, 480) and the hint at (320, 390).
        const Vec2 centre{origin.x + visible.width / 2, origin.y + visible.height / 2};
        title_ = LabelTrueType::create("Zenith Run", "Arial", 64);
        if (title_) {
            title_->setPosition(centre);
            title_->setColor(Color3B{255, 214, 90});
            addChild(title_);
        }
        if (LabelTrueType* hint = LabelTrueType::create("Drag to move the title. Esc quits.", "", 24)) {
            hint->setPosition(centre.x, centre.y - 90);
            addChild(hint);
        }
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    bool onTouchBegan(Touch* touch) override
    {
        // The title takes the touch point itself, with no offset from where it was grabbed; title_
        // is null when the label could not be made.
        if (title_)
            title_->setPosition(touch->getLocation());
        return true;
    }
    void onTouchMoved(Touch* touch) override
    {
        if (title_)
            title_->setPosition(touch->getLocation());
    }
    void keyBackClicked() override { Director::getInstance()->end(); }

private:
    LabelTrueType* title_ = nullptr;
};

} // namespace

bool DemoDelegate::applicationDidFinishLaunching()
{
    Director* d = Director::getInstance();
    // Set before DemoLayer::create(), whose initialiser places the labels by the visible size.
    d->setDesignResolutionSize(640, 960, ResolutionPolicy::FixedWidth);
    d->setAnimationInterval(1.0 / 60.0);
    Scene* scene = Scene::create();
    DemoLayer* layer = DemoLayer::create();
    // Returning false makes DesktopHost::run() give exit code 1.
    if (!scene || !layer)
        return false;
    scene->addChild(layer);
    d->runWithScene(scene);
    return true;
}

void DemoDelegate::applicationDidEnterBackground()
{
    Director::getInstance()->stopAnimation();
}

void DemoDelegate::applicationWillEnterForeground()
{
    Director::getInstance()->startAnimation();
}

} // namespace zen
