/*
 * Sorts the run's sprites into drawing layers: bullets, boss bullets and articles go into one
 * batch per picture, monsters straight onto the layer. init builds the batches, and the add
 * methods then hang each sprite under its parent, ignoring a null sprite. The hero bullet batch
 * alone can be replaced later, because its picture depends on the archive's selected actor and
 * bullet level.
 */
#include "game/scene/CDisplayLayer.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/data/CArchiveUtil.h"
#include "game/run/CArticle.h"
#include "game/run/CBossBullet.h"
#include "game/run/CBullet.h"
#include "game/run/CMonster.h"

CDisplayLayer* CDisplayLayer::create()
{
    return zen::createObject<CDisplayLayer>();
}

bool CDisplayLayer::init()
{
    if (!CBaseMVCLayer::init())
        return false;
    // Each batch is attached as soon as it exists, and the first one that cannot be built fails
    // init.
    m_pBossBulletBatch = zen::SpriteBatchNode::create("game/monster/boss_bullet.png", kBatchCapacity);
    if (!m_pBossBulletBatch)
        return false;
    addChild(m_pBossBulletBatch, kBossBulletZ);
    if (!resetBulletbatch())
        return false;
    m_pArticleBatch = zen::SpriteBatchNode::create("game/article/article.png", kBatchCapacity);
    if (!m_pArticleBatch)
        return false;
    addChild(m_pArticleBatch, kArticleZ);
    return true;
}

// Must run again when the selected actor or its bullet level changes, since the picture is chosen
// just here. The new batch is made before the old one is removed, so on failure the old batch
// stays in use.
bool CDisplayLayer::resetBulletbatch()
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const ActorType actor = archive->getSelectActor();
    const int level = archive->getAdvanceLevel(actor, ADVANCE_BULLET);
    char name[64];
    // File numbers start at 1: actor 0 at level 2 loads bullet1_3.webp.
    std::snprintf(name, sizeof name, "game/bullet/bullet%d_%d.webp", static_cast<int>(actor) + 1, level + 1);
    zen::SpriteBatchNode* batch = zen::SpriteBatchNode::create(name, kBatchCapacity);
    if (!batch) {
        zen::log("The hero bullet batch could not be built.");
        return false;
    }
    // The old batch goes with the bullets of the hero it belonged to.
    if (m_pBulletBatch)
        m_pBulletBatch->removeFromParent();
    m_pBulletBatch = batch;
    addChild(m_pBulletBatch, kBulletZ);
    return true;
}

void CDisplayLayer::addBullet(CBullet* bullet)
{
    if (bullet && m_pBulletBatch)
        m_pBulletBatch->addChild(bullet);
}

void CDisplayLayer::addBossBullet(CBossBullet* bullet)
{
    if (bullet && m_pBossBulletBatch)
        m_pBossBulletBatch->addChild(bullet);
}

void CDisplayLayer::reserveBossBullets(std::size_t n)
{
    // The bullets already in the batch are counted in: with 10 present and n = 20, room is made
    // for 30.
    if (m_pBossBulletBatch)
        m_pBossBulletBatch->reserveChildren(m_pBossBulletBatch->getChildrenCount() + n);
}

void CDisplayLayer::addArticle(CArticle* article)
{
    if (article && m_pArticleBatch)
        m_pArticleBatch->addChild(article);
}

void CDisplayLayer::addMonster(CMonster* monster)
{
    if (monster)
        addChild(monster, kMonsterZ);
}
