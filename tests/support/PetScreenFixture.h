#pragma once
// The pet screens' tests: the result-screen set-up with the shipped pet tables loaded, and opening
// a screen through the scene manager.

#include "engine/scene/TableView.h"
#include "engine/scene/TableViewCell.h"
#include "game/menus/CPetEggPurchase.h"
#include "game/menus/CPetLayer.h"
#include "game/menus/CPetProperty.h"
#include "tests/support/ResultScreenFixture.h"

namespace zrtest {

class PetScreenBase : public ScreenTestBase {
protected:
    void SetUp() override
    {
        ScreenTestBase::SetUp();
        CArchiveUtil* a = archive();
        a->loadPetTypeData();
        a->loadPetGenData();
        a->loadPetIntroduces();
        a->loadBulletAttrIntroduces();
        a->loadPetTypeIntroduces();
        a->setTempSelectPet(0);
    }
    void open(SceneTag tag)
    {
        CSceneManager::sharedManager()->runSceneByTag(tag, true);
        runFor(0.6f);
    }
    static CBaseLayer* mainLayer() { return CSceneManager::sharedManager()->getMainLayer(); }
};

} // namespace zrtest
