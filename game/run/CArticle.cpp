/*
 * Runs the life of a pooled pick-up, from creation through flight and collection to parking.
 * Creation binds a table of effects and sets picture and radius; throwUp launches the body, and
 * step then either pulls the article to the hero or lets the sprite follow the body. Collection
 * runs the bound effect once and hides the article, visibility being the mark that it has not paid
 * yet. After recycle, reuse has to come before the next throwUp, because parking takes the gravity
 * away and only reuse restores it and the visibility.
 */
#include "game/run/CArticle.h"

#include <cmath>
#include <cstdio>

#include <box2d/box2d.h>

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPhysicsWorld.h"
#include "game/run/CPlayer.h"

namespace {

void playSound(const char* name)
{
    CPlatformUtil::sharedInstance()->playEffect(name, false);
}

} // namespace

CArticle* CArticle::createWithType(ArticleType type)
{
    auto* article = new CArticle();
    if (!article->initWithType(type)) {
        // Autorelease has not been called yet, so the failed object is still owned here and is
        // deleted directly.
        delete article;
        zen::log("Article %d cannot be created.", static_cast<int>(type));
        return nullptr;
    }
    article->autorelease();
    return article;
}

bool CArticle::initWithType(ArticleType type)
{
    if (!CPhysicsObject::init()) {
        return false;
    }
    bindTriggers();
    switchType(type);
    // A missing picture is only logged by switchType; the absent display frame is what turns it
    // into a failed creation.
    return getDisplayFrame() != nullptr;
}

void CArticle::bindTriggers()
{
    // The order must match the numeric values of ArticleType, since collecteByPlayer indexes the
    // table by type and the data rows are matched by the same index.
    static constexpr Trigger kActions[kTypeCount] = {
        &CArticle::triggerCoin,         &CArticle::triggerRuby,        &CArticle::triggerSapphire,
        &CArticle::triggerBeryl,        &CArticle::triggerMagnet,      &CArticle::triggerSprint,
        &CArticle::triggerDoubleInjure, &CArticle::triggerDoubleScore,
    };
    const std::vector<ArticleData>& rows = CArchiveUtil::sharedArchive()->getArticleList();
    for (int i = 0; i < kTypeCount; ++i) {
        m_aTriggers[i].action = kActions[i];
        // Types beyond the end of a short article table keep parameters of 0, so a coin without a
        // row pays 0 gold.
        if (static_cast<std::size_t>(i) < rows.size()) {
            m_aTriggers[i].parameter1 = rows[static_cast<std::size_t>(i)].parameter1;
            m_aTriggers[i].parameter2 = rows[static_cast<std::size_t>(i)].parameter2;
        }
    }
}

void CArticle::switchType(ArticleType type)
{
    // m_eType starts as ARTICLE_NONE, so the first switch to a real type passes this test and
    // loads its picture.
    if (type == m_eType) {
        return;
    }
    m_eType = type;
    char name[32];
    std::snprintf(name, sizeof name, "article%d.png", static_cast<int>(type) + 1);
    if (zen::SpriteFrame* frame = zen::SpriteFrameCache::instance().getSpriteFrame(name)) {
        setDisplayFrame(frame);
    } else {
        zen::log("Article picture %s is missing.", name);
    }
    // The radius depends on the content width, so it is recomputed after the new frame is set.
    resetShape();
}

void CArticle::resetShape()
{
    // A picture 64 units wide at scale 1 passes 25.6 design units, which is 0.2 metres.
    CPhysicsWorld::setCircleRadius(m_pPhysicsBody, 0.4f * getScaleX() * getContentSize().width);
}

void CArticle::reuse()
{
    setVisible(true);
    if (m_pPhysicsBody) {
        m_pPhysicsBody->SetLinearVelocity(b2Vec2(0, 0));
        m_pPhysicsBody->SetGravityScale(CArchiveUtil::GlobalConfig.articleGravity);
    }
}

void CArticle::throwUp(const zen::Vec2& point, float up, float horizontal)
{
    setLocation(point);
    const float h = randomFloatBetween(-horizontal, horizontal);
    if (!m_pPhysicsBody) {
        return;
    }
    const b2Vec2 velocity = m_pPhysicsBody->GetLinearVelocity();
    const float mass = m_pPhysicsBody->GetMass();
    // An impulse of mass times the velocity change replaces the old motion instead of adding to
    // it. With mass 2, a fall of -3 and up 5, the impulse is 16, which changes the speed by 8 and
    // leaves exactly 5.
    m_pPhysicsBody->ApplyLinearImpulseToCenter(b2Vec2(mass * (h - velocity.x), mass * (up - velocity.y)), true);
}

void CArticle::collecteByPlayer()
{
    // A hidden article was collected already; a second touch must not pay again.
    if (m_eType < 0 || m_eType >= kTypeCount || !isVisible()) {
        return;
    }
    const BoundTrigger& trigger = m_aTriggers[m_eType];
    (this->*trigger.action)(trigger.parameter1, trigger.parameter2);
    setVisible(false);
}

bool CArticle::isAttracted() const
{
    CPlayer* player = CObjectManager::sharedManager()->getPlayer();
    // A rising article is left alone, so a fresh drop finishes its upward flight before the magnet
    // can take it.
    if (!player || !m_pPhysicsBody || m_pPhysicsBody->GetLinearVelocity().y > 0) {
        return false;
    }
    if (!player->canBeHurt()) {
        return false;
    }
    // ACTOR_WOMAN2 attracts articles even without the magnet prop.
    return player->isMagnet() || player->getActorType() == ACTOR_WOMAN2;
}

// Splits a step of dt * force along the direction of d. For d = (3, 4) a step of 2 gives (1.2,
// 1.6), while a step of 10 would give (6, 8) and is cut to (3, 4).
zen::Vec2 CArticle::magnetStep(const zen::Vec2& d, float dt, float force)
{
    const float a = std::atan2(d.y, d.x);
    const float s = dt * force;
    float sx = s * std::cos(a);
    float sy = s * std::sin(a);
    // Besides stopping overshoot, the limit removes rounding: for d.x = 0 the cosine can come out
    // tiny but not zero, and sx becomes exactly 0.
    if (std::fabs(sx) > std::fabs(d.x)) {
        sx = d.x;
    }
    if (std::fabs(sy) > std::fabs(d.y)) {
        sy = d.y;
    }
    return zen::Vec2{sx, sy};
}

void CArticle::step(float dt)
{
    if (isAttracted()) {
        CPlayer* player = CObjectManager::sharedManager()->getPlayer();
        const zen::Vec2& hero = player->getPosition();
        const zen::Vec2& p = getPosition();
        const zen::Vec2 d{hero.x - p.x, hero.y - p.y};
        const float distance2 = d.x * d.x + d.y * d.y;
        // The exact comparison works because the pull below copies the hero's coordinates on
        // arrival. A hidden article skips it, having paid already.
        if (distance2 == 0 && isVisible()) {
            collecteByPlayer();
            syncDisplay();
            return;
        }
        const bool woman2 = player->getActorType() == ACTOR_WOMAN2;
        const float range = static_cast<float>(woman2 ? CPlayer::kWoman2MagnetRange : player->getMagnetRange());
        // ACTOR_WOMAN2 with the prop pulls from any distance; otherwise squares are compared. With
        // range 200, an offset of (120, 150) gives 36900 against 40000 and is pulled.
        const bool inRange = (woman2 && player->isMagnet()) || distance2 < range * range;
        if (inRange) {
            const zen::Vec2 move = magnetStep(d, dt, CArchiveUtil::GlobalConfig.magnetForce);
            // A step limited to the remaining distance lands exactly on the hero, so the
            // collection test of the next frame sees a distance of exactly 0.
            const float x = move.x == d.x ? hero.x : p.x + move.x;
            const float y = move.y == d.y ? hero.y : p.y + move.y;
            setLocation(x, y);
            return;
        }
        // Out of range the article keeps falling with its body.
    }
    syncDisplay();
}

void CArticle::recycle()
{
    removeFromParent();
    if (m_pPhysicsBody) {
        m_pPhysicsBody->SetTransform(b2Vec2(-CMonster::kParkedMetres, CMonster::kParkedMetres),
                                     m_pPhysicsBody->GetAngle());
        // Parked bodies stay put; reuse gives back the velocity and the gravity.
        m_pPhysicsBody->SetLinearVelocity(b2Vec2(0, 0));
        m_pPhysicsBody->SetGravityScale(0);
    }
}

void CArticle::addGold(float parameter1, const char* sound)
{
    // The cast drops the fraction, so a parameter of 2.9 pays 2 gold.
    CObjectManager::sharedManager()->appendGold(static_cast<int>(parameter1));
    playSound(sound);
}

void CArticle::triggerCoin(float parameter1, float parameter2)
{
    (void)parameter2;
    addGold(parameter1, "sound/get_coin.ogg");
}

void CArticle::triggerRuby(float parameter1, float parameter2)
{
    (void)parameter2;
    addGold(parameter1, "sound/get_gem.ogg");
}

void CArticle::triggerSapphire(float parameter1, float parameter2)
{
    (void)parameter2;
    addGold(parameter1, "sound/get_gem.ogg");
}

void CArticle::triggerBeryl(float parameter1, float parameter2)
{
    (void)parameter2;
    addGold(parameter1, "sound/get_gem.ogg");
}

// The prop effects ignore both parameters, which are there to fit the shared Trigger signature.
// Without a hero nothing is set or played, yet collecteByPlayer still hides the article.
void CArticle::triggerMagnet(float parameter1, float parameter2)
{
    (void)parameter1;
    (void)parameter2;
    if (CPlayer* player = CObjectManager::sharedManager()->getPlayer()) {
        player->setMagnet();
        playSound("sound/get_item.ogg");
    }
}

void CArticle::triggerSprint(float parameter1, float parameter2)
{
    (void)parameter1;
    (void)parameter2;
    if (CPlayer* player = CObjectManager::sharedManager()->getPlayer()) {
        player->setSprint();
        playSound("sound/get_invincible.ogg");
    }
}

void CArticle::triggerDoubleInjure(float parameter1, float parameter2)
{
    (void)parameter1;
    (void)parameter2;
    if (CPlayer* player = CObjectManager::sharedManager()->getPlayer()) {
        player->setDoubleInjure();
        playSound("sound/get_item.ogg");
    }
}

void CArticle::triggerDoubleScore(float parameter1, float parameter2)
{
    (void)parameter1;
    (void)parameter2;
    if (CPlayer* player = CObjectManager::sharedManager()->getPlayer()) {
        player->setDoubleScore();
        playSound("sound/get_item.ogg");
    }
}
