#pragma once
// The records the static data tables hold, one struct per table row; the archive loads them
// from the files under "game/data/" and hands them out by const reference.

#include <string>
#include <utility>
#include <vector>

#include "game/data/GameEnums.h"

/// Pairs of integers read from a "a,b;c,d" string, in the order written.
using IntPairList = std::vector<std::pair<int, int>>;

/// Global run tuning, one record from "game/data/global.json".
struct GlobalConfigData {
    float pixelToDistant = 10;            ///< distance gained per 128 design units scrolled
    float magnetForce = 1;                ///< speed factor of articles pulled by the magnet
    float articleForceUp = 1;             ///< upward force of a monster drop
    float articleForceHorizontal = 1;     ///< horizontal force of a monster drop
    float bossArticleForceUpMin = 1;      ///< lowest upward force of a boss drop
    float bossArticleForceUpMax = 2;      ///< highest upward force of a boss drop
    float bossArticleForceHorizontal = 1; ///< horizontal force of a boss drop
    float articleGravity = 1;             ///< gravity scale of articles
    bool invincible = false;              ///< the hero can be neither hit nor killed
    int explodeSize = 3;                  ///< explosions per boss death sequence
    float explodeInterval = 0.5f;         ///< seconds between those explosions
    float lineDelay = 1;                  ///< boss death effect: delay (s)
    float lineInterval = 0.2f;            ///< boss death effect: interval (s)
    float blinkInterval = 0.2f;           ///< boss death effect: blink interval (s)
    float bossDisappearTime = 2;          ///< seconds a dead boss takes to vanish
    int playerOffset = 50;                ///< hero height above the visible bottom (design units)
    int playerBulletSpeed = 1000;         ///< hero bullet speed (design units per second)
    int bossAttackOffset = 860;           ///< height above the visible bottom where the boss attacks
};

/// One stage row of "game/data/stage.json"; a slot no row fills is all zero.
struct StageData {
    int stage = 0;                         ///< stage number (1-based)
    int missileGroupRangeMin = 0;          ///< fewest waves between missile groups
    int missileGroupRangeMax = 0;          ///< most waves between missile groups
    int missileGroupPositionOffset = 0;    ///< random x offset of a group missile (design units)
    float missileGroupDelayEachMin = 0;    ///< lowest delay step between group missiles (s)
    float missileGroupDelayEachMax = 0;    ///< highest delay step between group missiles (s)
    float missileGroupAppearOffsetMin = 0; ///< lowest gap left for a missile group (design units)
    float missileGroupAppearOffsetMax = 0; ///< highest gap left for a missile group (design units)
    int missileRandRangeMin = 0;           ///< fewest waves between random missiles
    int missileRandRangeMax = 0;           ///< most waves between random missiles
    int missileRandAppearOffsetMin = 0;    ///< lowest gap before a random missile (design units)
    int missileRandAppearOffsetMax = 0;    ///< highest gap before a random missile (design units)
    int missileRandFollowSpeed = 0;        ///< speed of a following missile (design units per second)
    int actorSpeed = 0;                    ///< scrolling speed (design units per second)
    int missileSpeed = 0;                  ///< missile speed (design units per second)
};

/// One entry of a monster drop list.
struct DropData {
    int articleId = 0; ///< ArticleType + 1
    int weight = 0;    ///< weight of this article in the drop roll
};

/// One monster row of "game/data/monster.json".
struct MonsterData {
    int id = 0;                             ///< monster id (map key)
    MonsterAttr attribute = MONSTER_ATTR_1; ///< element (file value - 1)
    int skill = 0;                          ///< skill number
    int hp = 0;                             ///< hit points
    int score = 0;                          ///< score for a kill
    int exp = 0;                            ///< experience for a kill
    std::vector<DropData> drops;            ///< possible drops in the order written
    int totalWeight = 0;                    ///< sum of the drop weights and the weight of dropping nothing
};

/// One row of "game/data/monster_wave.json": which monsters a range of waves brings.
struct MonsterWaveData {
    int startWave = 0;        ///< first wave of the range
    int endWave = 0;          ///< last wave of the range
    std::vector<int> mainIds; ///< monster ids the main monster is chosen from
    int mainMin = 0;          ///< fewest main monsters in a wave
    int mainMax = 0;          ///< most main monsters in a wave
    int subWeight = 0;        ///< weight of a sub monster in a free column
    int speed = 0;            ///< falling speed (design units per second)
};

/// One entry of a boss drop list.
struct BossDropData {
    int articleId = 0; ///< ArticleType + 1
    int minCount = 0;  ///< fewest articles dropped
    int maxCount = 0;  ///< most articles dropped
};

/// One boss row of "game/data/boss.json" (one per stage and monster attribute).
struct BossData {
    int stage = 0;                          ///< stage number
    MonsterAttr attribute = MONSTER_ATTR_1; ///< element (file value - 1)
    int hp = 0;                             ///< hit points
    int score = 0;                          ///< score for the kill
    int exp = 0;                            ///< experience for the kill
    int bossAppearDistant = 0;              ///< distance before the boss comes
    int bossAppearOffset = 0;               ///< random extra distance before the boss comes
    bool bossMissile = false;               ///< the boss fires missiles too
    int bossLevelMin = 0;                   ///< lowest boss level
    int bossLevelMax = 0;                   ///< highest boss level
    int speed = 0;                          ///< boss speed (design units per second)
    int monsterSpeed = 0;                   ///< speed of the boss's minions (design units per second)
    std::vector<BossDropData> drops;        ///< drops on death in the order written
};

/// One boss attack phase of "game/data/boss_attack.json".
struct BossAttackData {
    int state = 0;               ///< phase number
    float startTime = 0;         ///< phase start (s since the boss began to attack)
    float endTime = 0;           ///< phase end (s)
    std::vector<int> attackMode; ///< attack modes the phase chooses from
    float attackInterval = 0;    ///< seconds between shots of one attack
    float loopInterval = 0;      ///< seconds between attacks
    int bulletSpeed = 0;         ///< boss bullet speed (design units per second)
};

/// One kill-time rank of "game/data/boss_rank.json".
struct BossRankData {
    int level = 0;       ///< rank given
    float startTime = 0; ///< kill time lower bound, exclusive (s)
    float endTime = 0;   ///< kill time upper bound, inclusive (s)
};

/// One article row of "game/data/article.json"; a slot no row fills is all zero.
struct ArticleData {
    int id = 0;           ///< ArticleType + 1 (0: slot not filled)
    float parameter1 = 0; ///< first parameter (meaning per article)
    float parameter2 = 0; ///< second parameter (meaning per article)
    bool unique = false;  ///< at most one on screen
};

/// One hero upgrade row of "game/data/advance.json".
struct AdvanceData {
    ActorType actor = ACTOR_MAN;              ///< hero ("id" - 1)
    AdvanceType advanceType = ADVANCE_BULLET; ///< ability ("advanceType" - 1)
    bool advanceable = false;                 ///< stored only
    float base1 = 0;                          ///< first value at level 0
    float advance1 = 0;                       ///< first value's increase per level
    float base2 = 0;                          ///< second value at level 0
    float advance2 = 0;                       ///< second value's increase per level
    int maxLv = 0;                            ///< highest advance level
    int initConsume = 0;                      ///< price of the first level-up (gold)
    float consumeInc = 0;                     ///< price increase per level (gold)
};

/// One pet type row of "game/data/pet.json" (bullet type and rarity).
struct PetTypeData {
    PetBulletType type = PET_BULLET_PLAIN1; ///< bullet type
    bool rarity = false;                    ///< rare form
    IntPairList styles;                     ///< (style, weight) pictures a pet may have
    IntPairList attributes;                 ///< (BulletAttr, weight) attributes a pet may have
    int bulletSpeed = 0;                    ///< pet bullet speed (design units per second)
    float baseAttackRate = 0;               ///< seconds between shots at level 0
    float incAttackRate = 0;                ///< change of that interval per level (s)
    int baseDamage = 0;                     ///< damage at level 0
    int incDamage = 0;                      ///< damage increase per level
    float abilityProb = 0;                  ///< probability of the type's ability per shot (0..1)
};

/// One egg kind of "game/data/pet_gen.json" (row 0 normal egg, row 1 advanced egg).
struct PetGenData {
    int mode = 0;                ///< stored only
    int normalWeight = 0;        ///< weight of a normal pet
    int rareWeight = 0;          ///< weight of a rare pet
    std::vector<int> typeWeight; ///< weight of each PetBulletType, by position
};

/// One pre-run shop row of "game/data/shop.json".
struct ShopData {
    int index = 0;        ///< row number as written
    std::string title;    ///< title text
    std::string describe; ///< description text
    int price = 0;        ///< price
};

/// Description of one pet picture, "game/data/pet_introduce.json".
struct PetIntroduce {
    int style = -1;        ///< pet picture number
    bool rarity = false;   ///< rare form
    std::string name;      ///< pet name
    std::string type;      ///< text of the pet's type label
    std::string introduce; ///< description
};

/// Description of one bullet attribute, "game/data/attr_introduce.json".
struct AttrIntroduce {
    BulletAttr attrType = BULLET_ATTR_NONE; ///< attribute described
    std::string attrName;                   ///< attribute name
    std::string introduce;                  ///< description
};

/// Description of one pet bullet type, "game/data/pet_type_introduce.json".
struct PetTypeIntroduce {
    int type = 0;          ///< stored only; rows are read by position
    std::string name;      ///< type name
    std::string introduce; ///< description
    std::string ordinary;  ///< description of the normal form
    std::string rare;      ///< description of the rare form
};
