/*
 * Fills the shared archive by calling its own loaders, each of which brings in one table. The full
 * set runs the run set first and then adds the shop and the descriptions, so a table added to the
 * run set reaches both.
 */
#include "tests/support/ShippedTables.h"

#include "game/data/CArchiveUtil.h"

namespace zrtest {

void loadShippedRunTables()
{
    CArchiveUtil* a = CArchiveUtil::sharedArchive();
    a->loadActorExpData();
    a->loadPetExpData();
    a->loadGlobalConfig();
    a->loadAttributeRestriction();
    a->loadBossAttackData();
    a->loadBossRankData();
    a->loadMonsterWaveData();
    a->loadStageData();
    a->loadMonsterData();
    a->loadBossData();
    a->loadPetGenData();
    a->loadPetTypeData();
    a->loadArticleData();
    a->loadAdvanceData();
}

void loadShippedTables()
{
    loadShippedRunTables();
    CArchiveUtil* a = CArchiveUtil::sharedArchive();
    a->loadShopData();
    a->loadPetIntroduces();
    a->loadBulletAttrIntroduces();
    a->loadPetTypeIntroduces();
}

} // namespace zrtest
