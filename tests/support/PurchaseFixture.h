#pragma once
// The purchase screens' tests: a plain screen running underneath, and lookups of the pop-ups.

#include <string>
#include <vector>

#include "game/menus/CFirstChargLayer.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CTextFormat.h"
#include "tests/support/ResultScreenFixture.h"

namespace zrtest {

class PurchaseTestBase : public ScreenTestBase {
protected:
    void SetUp() override
    {
        ScreenTestBase::SetUp();
        runScreen();
    }

    /// The purchase screens in the running scene, oldest first.
    static std::vector<CPurchaseLayer*> purchaseScreens()
    {
        std::vector<CPurchaseLayer*> found;
        if (zen::Scene* scene = runningScene())
            for (zen::Node* child : scene->getChildren())
                if (auto* layer = dynamic_cast<CPurchaseLayer*>(child))
                    found.push_back(layer);
        return found;
    }
    /// The newest purchase screen, or null.
    static CPurchaseLayer* topScreen()
    {
        const auto screens = purchaseScreens();
        return screens.empty() ? nullptr : screens.back();
    }
    /// Opens the screen of `type` and returns it.
    static CPurchaseLayer* openScreen(SaleType type)
    {
        CPurchaseLayer::show(type, false);
        frame();
        return topScreen();
    }
    /// The recorded host charges, in order.
    std::vector<int> charges() const
    {
        std::vector<int> packs;
        for (const auto& call : host.calls())
            if (call.name == "purchase")
                packs.push_back(call.number);
        return packs;
    }
};

} // namespace zrtest
