#pragma once
// The layer holding the run's moving sprites: bullets, boss bullets and articles in batches, monsters.

#include <cstddef>

#include "game/scene/CBaseMVCLayer.h"

namespace zen {
class SpriteBatchNode;
}

class CArticle;
class CBossBullet;
class CBullet;
class CMonster;

/// The run's sprites. Boss bullets (z 0), hero bullets (z 4) and articles (z 5) are drawn from
/// one batch each; monsters are children of the layer at z 1. The object manager adds what it creates.
class CDisplayLayer : public CBaseMVCLayer {
public:
    /// Room reserved in each batch.
    static constexpr unsigned kBatchCapacity = 29;
    /// z-order of the boss bullet batch.
    static constexpr int kBossBulletZ = 0;
    /// z-order of monsters.
    static constexpr int kMonsterZ = 1;
    /// z-order of the hero bullet batch.
    static constexpr int kBulletZ = 4;
    /// z-order of the article batch.
    static constexpr int kArticleZ = 5;

    /// Builds the layer and its three batches. Autoreleased; null when a batch picture is missing.
    static CDisplayLayer* create();
    bool init() override;

    /// Rebuilds the hero bullet batch with the pictures of the selected actor and its bullet level.
    bool resetBulletbatch();
    /// Adds a hero bullet to the bullet batch.
    void addBullet(CBullet* bullet);
    /// Adds a boss bullet to the boss bullet batch.
    void addBossBullet(CBossBullet* bullet);
    /// Makes room for `n` more boss bullets in their batch, so adding them allocates nothing.
    void reserveBossBullets(std::size_t n);
    /// Adds an article to the article batch.
    void addArticle(CArticle* article);
    /// Adds a monster to the layer at z 1.
    void addMonster(CMonster* monster);

    /// The hero bullet batch.
    zen::SpriteBatchNode* getBulletBatch() const { return m_pBulletBatch; }
    /// The boss bullet batch.
    zen::SpriteBatchNode* getBossBulletBatch() const { return m_pBossBulletBatch; }
    /// The article batch.
    zen::SpriteBatchNode* getArticleBatch() const { return m_pArticleBatch; }

    /// Use create(); public for the engine's two-phase construction.
    CDisplayLayer() = default;

private:
    zen::SpriteBatchNode* m_pBulletBatch = nullptr;     ///< child at z 4
    zen::SpriteBatchNode* m_pBossBulletBatch = nullptr; ///< child at z 0
    zen::SpriteBatchNode* m_pArticleBatch = nullptr;    ///< child at z 5
};
