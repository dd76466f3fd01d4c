/*
 * Builds a pet from its archive record and type row, then runs its shooting. step() is the
 * per-frame entry: it moves the bullets in flight, parks those that report removeable(), and calls
 * shootBullet() once the shoot timer is full. Between calls a bullet sits in one of two retaining
 * lists, active or pooled, and is reused instead of being freed. Each shot must place the bullet
 * before readyShoot(), because the homing and electric types choose and measure their target from
 * the bullet's own position.
 */
#include "game/run/CPet.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPetBullet.h"
#include "game/run/CPlayer.h"
#include "game/run/FrameAnimation.h"

CPet* CPet::creatWithId(int id)
{
    auto* pet = new CPet();
    if (!pet->initWithId(id)) {
        delete pet;
        return nullptr;
    }
    pet->autorelease();
    return pet;
}

std::string CPet::bulletSheetName(PetBulletType type)
{
    char name[64];
    // The number in the name is one above the enum value: value 7 gives
    // "game/pet/pet_bullet8.plist".
    std::snprintf(name, sizeof name, "game/pet/pet_bullet%d.plist", static_cast<int>(type) + 1);
    return name;
}

bool CPet::initWithId(int id)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const PetArchiveInfo* info = archive->getOwnPetArchive(id);
    const PetTypeData* row = archive->getOwnPetTypeData(id);
    if (!info || !row) {
        zen::log("Pet %d has no pet type row.", id);
        return false;
    }
    m_nPetId = id;
    m_nLevel = std::max(0, archive->getPetLevel(id));
    m_bAbilityEnabled = info->rare;
    m_eBulletType = info->bulletType;
    m_eBulletAttr = info->attr;
    // Linear in the level: base 1.0 with increment -0.05 gives 0.8 s at level 4. The damage below
    // works alike: base 10 with increment 3 gives 22.
    m_fShootInterval = row->baseAttackRate + static_cast<float>(m_nLevel) * row->incAttackRate;
    m_nBulletSpeed = row->bulletSpeed;
    m_nDamage = row->baseDamage + m_nLevel * row->incDamage;
    m_fAbilityProb = row->abilityProb;

    char pattern[64];
    // The doubled percent sign leaves a %d for the frame number: style 3 gives "pet3_%d.png".
    std::snprintf(pattern, sizeof pattern, "pet%d_%%d.png", info->style);
    zen::Animation* animation = createFrameAnimation(pattern, kPetFrameDelay);
    // The tests run left to right, so front() is reached only when there is a frame.
    if (!animation || animation->getFrames().empty() || !initWithSpriteFrame(animation->getFrames().front().frame)) {
        zen::log("Pet %d has no frames.", id);
        return false;
    }
    if (zen::Animate* animate = zen::Animate::create(animation)) {
        runAction(zen::RepeatForever::create(animate));
    }

    const std::string sheet = bulletSheetName(m_eBulletType);
    if (zen::FileUtils::instance().isFileExist(sheet) &&
        zen::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet)) {
        // Recorded only after a successful load, because the destructor unloads the sheet named
        // here. Without a sheet the pet still initialises and getBulletAnimation() returns null.
        m_strBulletSheet = sheet;
        std::snprintf(pattern, sizeof pattern, "pet_bullet%d_%%d.png", static_cast<int>(m_eBulletType) + 1);
        m_pBulletAnimation = createFrameAnimation(pattern, kBulletFrameDelay);
    }

    if (m_eBulletType == PET_BULLET_ELECT) {
        // The middle of the pet's top edge in its own coordinates; it needs the content size, so
        // the sprite frame has to be set first.
        const zen::Vec2 top{getContentSize().width / 2, getContentSize().height};
        for (const char* file : {"game/pet/elect.plist", "game/pet/elect_aim.plist"}) {
            if (zen::ParticleSystem* particle = zen::ParticleSystem::create(file)) {
                particle->setPosition(top);
                addChild(particle);
            }
        }
    }
    return true;
}

CPet::~CPet()
{
    if (!m_strBulletSheet.empty()) {
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(m_strBulletSheet);
    }
    // A parent that no longer runs is being taken down with its scene and releases its children
    // itself; removing a bullet from it now would change its child list while it walks it.
    for (auto* list : {&m_vBullets, &m_vBulletPool}) {
        for (auto& bullet : *list) {
            zen::Node* parent = bullet->getParent();
            if (parent && parent->isRunning()) {
                bullet->removeFromParent();
            }
        }
    }
}

CPlayer* CPet::owner() const
{
    if (auto* player = dynamic_cast<CPlayer*>(getParent())) {
        return player;
    }
    return CObjectManager::hasSharedManager() ? CObjectManager::sharedManager()->getPlayer() : nullptr;
}

void CPet::parkBullet(CPetBullet* bullet)
{
    bullet->setLocation(CBullet::kParkedCoordinate, CBullet::kParkedCoordinate);
    // The pool takes its own reference here, before step() drops the one in the active list.
    m_vBulletPool.emplace_back(bullet);
}

void CPet::step(float dt)
{
    // Compacts the list in place and keeps its order. With A, B, C and B removeable, A stays, B is
    // parked, C moves to slot 1, and the resize to 2 drops the leftover last slot.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_vBullets.size(); ++i) {
        CPetBullet* bullet = m_vBullets[i].get();
        bullet->step(dt, bullet->getPositionX());
        if (bullet->removeable()) {
            parkBullet(bullet);
        } else {
            if (kept != i) {
                m_vBullets[kept] = m_vBullets[i];
            }
            ++kept;
        }
    }
    m_vBullets.resize(kept);

    m_fShootTime += dt;
    if (m_fShootTime < m_fShootInterval) {
        return;
    }
    // While the hero sprints or is down the timer keeps its value: the pet fires as soon as it may.
    if (const CPlayer* hero = owner()) {
        if (hero->isSprint() || hero->isOpeningSprint() || !hero->canBeHurt()) {
            return;
        }
    }
    // The reset comes before the shot because shootBullet() may refill the timer when an electric
    // pet finds no target.
    m_fShootTime = 0;
    shootBullet();
}

CPetBullet* CPet::getBullet()
{
    CPetBullet* bullet = nullptr;
    if (!m_vBulletPool.empty()) {
        // This reference keeps the bullet alive between leaving the pool and joining the active
        // list.
        zen::RefPtr<CPetBullet> pooled = m_vBulletPool.back();
        m_vBulletPool.pop_back();
        m_vBullets.push_back(pooled);
        bullet = pooled.get();
        // A bullet that left the screen unused still carries its last ability; a reused one starts clean.
        bullet->setUsed();
        bullet->setSpeed(static_cast<float>(m_nBulletSpeed));
        // The bullet may have been parked because it was hidden; left hidden, it would be parked
        // again on the next step.
        bullet->setVisible(true);
    } else {
        bullet = CObjectManager::sharedManager()->newPetBullet(this, m_eBulletType, m_nBulletSpeed);
        if (!bullet) {
            return nullptr;
        }
        m_vBullets.emplace_back(bullet);
    }
    bullet->setBulletAttr(m_eBulletAttr);
    return bullet;
}

CPetBullet* CPet::placeBullet()
{
    CPetBullet* bullet = getBullet();
    if (!bullet) {
        return nullptr;
    }
    bullet->setBulletAttr(m_eBulletAttr);
    // Set on every shot, so a value changed through setDamage() also reaches reused bullets.
    bullet->setDamage(static_cast<float>(m_nDamage));
    const zen::Vec2 muzzle{getPositionX(), getPositionY() + getContentSize().height / 2};
    zen::Node* parent = getParent();
    // The muzzle, half the pet's height above its position, is in the parent's coordinates; the
    // bullet gets world coordinates.
    bullet->setLocation(parent ? parent->nodeToWorldTransform().apply(muzzle) : muzzle);
    return bullet;
}

void CPet::shootBullet()
{
    const bool electric = m_eBulletType == PET_BULLET_ELECT;
    const bool ability = m_bAbilityEnabled && m_fAbilityProb > 0;
    if (electric && ability && static_cast<double>(m_fAbilityProb) > randomDraw()) {
        bool found = false;
        for (int i = 0; i < kElectAbilityBolts; ++i) {
            if (CPetBullet* bolt = placeBullet()) {
                // readyShoot() stands first so that it runs for every bolt; with found on the
                // left, the first hit would skip the others.
                found = bolt->readyShoot() || found;
            }
        }
        // One bolt with a target is enough to end the shot. If none has one, the code goes on to a
        // single bolt, which searches again and decides about the retry.
        if (found) {
            return;
        }
    }
    CPetBullet* bullet = placeBullet();
    if (!bullet) {
        return;
    }
    const bool found = bullet->readyShoot();
    // The ability comes after readyShoot(). For an electric pet this draw has no effect, since its
    // triggerAbility() is empty.
    if (ability && static_cast<double>(m_fAbilityProb) > randomDraw()) {
        bullet->triggerAbility();
    }
    if (!found && electric) {
        // No target: try again on the next frame.
        m_fShootTime = m_fShootInterval;
    }
}

void CPet::queueBulletBodies()
{
    if (!CObjectManager::hasSharedManager()) {
        return;
    }
    CObjectManager* manager = CObjectManager::sharedManager();
    for (auto& bullet : m_vBullets) {
        manager->destoryBody(bullet.get());
    }
    // Pooled bullets are included because parking only moves them and does not queue their bodies.
    for (auto& bullet : m_vBulletPool) {
        manager->destoryBody(bullet.get());
    }
}
