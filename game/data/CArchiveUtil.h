#pragma once
// The process-wide archive: the static data tables of the game (loaded once at start-up)
// and the player's progress. The tables and their lookups live in CArchiveUtil.cpp; the
// player archive, progression rules and power live in the CArchiveUtil*.cpp files of the
// archive block below.

#include <map>
#include <string>
#include <vector>

#include "engine/io/JsonFwd.h"
#include "game/data/GameEnums.h"
#include "game/data/PetArchiveInfo.h"
#include "game/data/TableRows.h"

/// The parsed JSON tree the "FromJson" loaders take (the engine's Json).
using TableJson = zen::Json;

class CArchiveUtil {
public:
    /// The process-wide archive (address of m_obInstance).
    static CArchiveUtil* sharedArchive();

    /// Builds an archive with empty tables; seeds the random generator with the time.
    CArchiveUtil();
    /// Releases the tables and the archive.
    virtual ~CArchiveUtil();
    CArchiveUtil(const CArchiveUtil&) = delete;
    CArchiveUtil& operator=(const CArchiveUtil&) = delete;

    /// Global run tuning (defaults until "global.json" is loaded).
    static GlobalConfigData GlobalConfig;

    // ---- Run data tables -----------------------------------------------------------------
    /// Reads "game/data/global.json" into GlobalConfig; a missing file changes nothing.
    void loadGlobalConfig();
    /// Replaces GlobalConfig with the first row of the parsed array (defaults otherwise).
    void loadGlobalConfigFromJson(const zen::Json* root);
    /// Reads "game/data/attribute.json" into the restriction matrix.
    void loadAttributeRestriction();
    /// Replaces the restriction matrix with the parsed rows (unlisted pairs 0).
    void loadAttributeRestrictionFromJson(const zen::Json* root);
    /// Reads "game/data/stage.json".
    void loadStageData();
    /// Replaces the stage rows with the parsed rows.
    void loadStageDataFromJson(const zen::Json* root);
    /// Reads "game/data/monster.json".
    void loadMonsterData();
    /// Replaces the monster rows with the parsed rows (first row of an id stays).
    void loadMonsterDataFromJson(const zen::Json* root);
    /// Reads "game/data/monster_wave.json" and sorts the rows by start wave.
    void loadMonsterWaveData();
    /// Replaces the wave rows with the parsed rows (file order).
    void loadMonsterWaveDataFromJson(const zen::Json* root);
    /// Reads "game/data/boss.json".
    void loadBossData();
    /// Replaces the boss rows with the parsed rows (file order).
    void loadBossDataFromJson(const zen::Json* root);
    /// Reads "game/data/boss_attack.json" and sorts the phases by start time.
    void loadBossAttackData();
    /// Replaces the boss attack phases with the parsed rows (file order).
    void loadBossAttackDataFromJson(const zen::Json* root);
    /// Reads "game/data/boss_rank.json".
    void loadBossRankData();
    /// Replaces the kill ranks with the parsed rows (file order).
    void loadBossRankDataFromJson(const zen::Json* root);
    /// Reads "game/data/article.json".
    void loadArticleData();
    /// Replaces the article rows with the parsed rows.
    void loadArticleDataFromJson(const zen::Json* root);

    /// The monster row with that id, or null.
    const MonsterData* getMonsterData(int id) const;
    /// The boss row for a stage and attribute (the last stage's rows from then on), or null when empty.
    const BossData* getBossData(int stage, MonsterAttr attr) const;
    /// The rank for a boss killed after that many seconds; rank rows - 1 when no row holds it.
    int getKillBossRank(float seconds) const;
    /// The first article row whose id equals the argument, or null.
    const ArticleData* getArticleData(int id) const;
    /// The row of the stage clamped to 1 .. stage count, or null when there are no stages.
    const StageData* getStageData(int stage) const;
    /// Damage factor of a bullet attribute against a monster attribute (1 outside the table).
    float getAttributeRestriction(BulletAttr bullet, MonsterAttr monster) const;

    /// Stage rows, index stage - 1.
    const std::vector<StageData>& getStageList() const { return m_vStageData; }
    /// Monster rows by id.
    const std::map<int, MonsterData>& getMonsterMap() const { return m_mapMonsterData; }
    /// Wave rows sorted by start wave.
    const std::vector<MonsterWaveData>& getMonsterWaveList() const { return m_vMonsterWaveData; }
    /// Boss rows in file order.
    const std::vector<BossData>& getBossList() const { return m_vBossData; }
    /// Boss attack phases sorted by start time.
    const std::vector<BossAttackData>& getBossAttackList() const { return m_vBossAttackData; }
    /// Kill ranks in file order.
    const std::vector<BossRankData>& getBossRankList() const { return m_vBossRankData; }
    /// Article rows, index ArticleType.
    const std::vector<ArticleData>& getArticleList() const { return m_vArticleData; }

    // ---- Progression data tables ---------------------------------------------------------
    /// Reads "game/data/exp.json" (one experience array per hero).
    void loadActorExpData();
    /// Replaces the hero experience arrays with the parsed arrays.
    void loadActorExpDataFromJson(const zen::Json* root);
    /// Reads "game/data/pet_exp.json".
    void loadPetExpData();
    /// Replaces the pet experience array with the parsed array.
    void loadPetExpDataFromJson(const zen::Json* root);
    /// Reads "game/data/advance.json".
    void loadAdvanceData();
    /// Replaces the advance rows with the parsed rows (first row of a key stays).
    void loadAdvanceDataFromJson(const zen::Json* root);
    /// Reads "game/data/pet.json".
    void loadPetTypeData();
    /// Replaces the pet type rows with the parsed rows (first row of a key stays).
    void loadPetTypeDataFromJson(const zen::Json* root);
    /// Reads "game/data/pet_gen.json".
    void loadPetGenData();
    /// Replaces the egg rows with the parsed rows.
    void loadPetGenDataFromJson(const zen::Json* root);
    /// Reads "game/data/shop.json".
    void loadShopData();
    /// Replaces the shop rows with the parsed rows.
    void loadShopDataFromJson(const zen::Json* root);
    /// Reads "game/data/pet_introduce.json".
    void loadPetIntroduces();
    /// Replaces the pet descriptions with the parsed rows (first row of a key stays).
    void loadPetIntroducesFromJson(const zen::Json* root);
    /// Reads "game/data/attr_introduce.json".
    void loadBulletAttrIntroduces();
    /// Replaces the attribute descriptions with the parsed rows (first row of a key stays).
    void loadBulletAttrIntroducesFromJson(const zen::Json* root);
    /// Reads "game/data/pet_type_introduce.json".
    void loadPetTypeIntroduces();
    /// Replaces the pet type descriptions with the parsed rows.
    void loadPetTypeIntroducesFromJson(const zen::Json* root);

    /// The hero's highest level (experience array length - 1; -1 without a table).
    int getMaxLevel(ActorType actor) const;
    /// Experience the hero needs at that level; 0 for a locked hero or a level outside its array.
    int expOfLevel(ActorType actor, int level) const;
    /// Experience a pet needs at that level; -1 at a fusion gate, -2 at the top level and outside.
    int petExpOfLevel(int level) const;
    /// Fills values with the two ability values and consumeInc x (1 + L) at the hero's level L; empty without a row.
    void getAdvanceData(ActorType actor, AdvanceType type, std::vector<float>& values) const;
    /// Gold price of the hero's next level of that ability; 2147483647 without a row.
    int advanceLevelupPrice(ActorType actor, AdvanceType type) const;
    /// Pre-run shop row i (0-based), or null.
    const ShopData* getShopItemInfo(int i) const;
    /// Description of a pet picture, or null.
    const PetIntroduce* getPetIntroduce(int style, bool rare) const;
    /// Description of a bullet attribute, or null.
    const AttrIntroduce* getAttrIntroduce(BulletAttr attr) const;
    /// Description of a pet bullet type (by position), or null.
    const PetTypeIntroduce* getPetTypeIntroduce(PetBulletType type) const;
    /// Fills attrs with the attributes of positive weight of the matching pet type rows.
    void getPetAttr(PetBulletType type, bool rare, std::vector<BulletAttr>& attrs) const;

    /// The advance row of a hero and ability, or null.
    const AdvanceData* findAdvanceData(ActorType actor, AdvanceType type) const;
    /// The pet type row of a bullet type and rarity, or null.
    const PetTypeData* findPetTypeData(PetBulletType type, bool rare) const;
    /// The egg row of an egg kind (0 normal, 1 advanced), or null.
    const PetGenData* findPetGenData(int kind) const;
    /// Hero experience arrays, index ActorType.
    const std::vector<std::vector<int>>& getActorExpTable() const { return m_vActorExp; }
    /// Pet experience array (-1 marks a fusion gate).
    const std::vector<int>& getPetExpTable() const { return m_vPetExp; }
    /// Pet type rows by key (type + 1) x 10 + rare.
    const std::map<long long, PetTypeData>& getPetTypeMap() const { return m_mapPetTypeData; }
    /// Egg rows by egg kind.
    const std::vector<PetGenData>& getPetGenList() const { return m_vPetGenData; }
    /// Pre-run shop rows.
    const std::vector<ShopData>& getShopList() const { return m_vShopData; }

    // [SECTION] Player archive, progression rules and power
    // ---- Player archive and user configuration (CArchiveUtilArchive.cpp) -----------------
    /// Name of the encrypted archive in the writable folder.
    static constexpr const char* kArchiveFileName = "archive.dat";
    /// Name of the user configuration in the writable folder.
    static constexpr const char* kUserConfigFileName = "config.json";

    /// Loads "archive.dat" from the writable folder, or the default archive when it is missing,
    /// damaged, too large, from another device or made with another key; a file that failed is
    /// moved aside at the next save. Removes stale temporaries of earlier interrupted saves first.
    /// Never saves; nothing without a writable folder.
    void loadArchive();
    /// Takes the archive from the bytes of an "archive.dat" file; false (default archive, log line) when
    /// they do not hold an archive of this device.
    bool loadArchiveFromBytes(const std::string& fileBytes);
    /// Writes "archive.dat" (same as buildArchive); false when nothing could be written.
    bool saveArchive();
    /// Encrypts the archive text and replaces "archive.dat" atomically, first moving a file that
    /// failed to load aside ("archive.dat.damaged-<time>"); false (old file kept) on failure.
    bool buildArchive();
    /// The archive's JSON text exactly as it is encrypted into "archive.dat".
    std::string buildArchiveText();
    /// Sets every persistent field to its default (register time and the user configuration stay); no save.
    void restoreArchive();
    /// Fills the fields from the "data" object of an archive; nothing when it is not an object.
    void loadArchiveFromJson(const TableJson* data);
    /// Adds one pet from an element of the "pet" array; ignored when its id is already owned.
    void addNewPet(const TableJson* element);
    /// Reads "config.json"; a missing, unreadable or too large file gives all switches on and writes
    /// the file; one that does not parse leaves them. A file that failed is moved aside at the next write.
    void loadUserConfig();
    /// Writes "config.json", first moving a file that failed to load aside ("config.json.damaged-<time>");
    /// false (with "Write archive error !") when it cannot be written.
    bool writeUserConfig();

    /// Music on (user configuration).
    bool getBgmOpen() const { return m_bBgmOpen; }
    void setBgmOpen(bool on) { m_bBgmOpen = on; }
    /// Sound effects on (user configuration).
    bool getSoundOpen() const { return m_bSoundOpen; }
    void setSoundOpen(bool on) { m_bSoundOpen = on; }
    /// The game has not yet been run to the home screen (user configuration).
    bool getRunFirstTime() const { return m_bRunFirstTime; }
    void setRunFirstTime(bool first) { m_bRunFirstTime = first; }

    /// The player has answered the rating prompt.
    bool getRate() const { return m_bRate; }
    void setRate(bool rate) { m_bRate = rate; }
    /// Number of runs started.
    int getGameTime() const { return m_nGameTime; }
    void setGameTime(int count) { m_nGameTime = count; }
    /// Number of launches (completed splash screens).
    int getLaunchTime() const { return m_nLaunchTime; }
    void setLaunchTime(int count) { m_nLaunchTime = count; }
    /// When the last run started or ended (s since 1970).
    long long getLastPlayTime() const { return m_nLastPlayTime; }
    void setLastPlayTime(long long seconds) { m_nLastPlayTime = seconds; }
    /// First-charge state: 0 never charged, 1 charged and reward not taken, 2 reward taken.
    int getChargeState() const { return m_nChargeState; }
    void setChargeState(int state) { m_nChargeState = state; }
    /// The like action was done (0 or 1).
    int getLikeState() const { return m_nLikeState; }
    void setLikeState(int state) { m_nLikeState = state != 0 ? 1 : 0; }
    /// Owned count of a consumable prop (for CONSUME_BLESS: the stored BlessType or -1); 0 for an unknown type.
    int getConsumePropCount(ConsumePropType type) const;
    /// Stores the count of a consumable prop; nothing for an unknown type.
    void setConsumePropCount(ConsumePropType type, int count);
    /// The main hero.
    ActorType getFirstActor() const { return m_eFirstActor; }
    void setFirstActor(ActorType actor) { m_eFirstActor = actor; }
    /// The relay hero, or -1 for none.
    int getSpareActor() const { return m_nSpareActor; }
    void setSpareActor(int actor) { m_nSpareActor = actor; }
    /// Pet id in a following slot: 0 empty, -1 locked (right slot only).
    int getFollowPetId(PetFollowType slot) const;
    /// Stores the pet id of a following slot.
    void setFollowPetId(PetFollowType slot, int id);
    /// Best values of a run, written at its end.
    void setHeighScore(int score) { m_nHighScore = score; }
    void setHeightDistance(int distance) { m_nHighDistance = distance; }
    void setTopMonsterScore(int score) { m_nTopMonsterScore = score; }
    void setTopGold(int gold) { m_nTopGold = gold; }
    /// How many pets the player may own.
    void setPetSlot(int slots) { m_nPetSlot = slots; }
    /// Id the next generated pet gets.
    int getPetIndexCount() const { return m_nPetIndexCount; }
    void setPetIndexCount(int id) { m_nPetIndexCount = id; }
    /// True when the hero is locked (not bought); true for an unknown hero.
    bool isActorLocked(ActorType actor) const;
    /// Locks or unlocks a hero.
    void setActorLocked(ActorType actor, bool locked);
    /// The actor id of a hero record (its index once loaded, ACTOR_COUNT before).
    ActorType getActorId(ActorType actor) const;

    /// The hero in play (the relay may change it during a run).
    virtual ActorType getSelectActor() const { return m_eSelectActor; }
    virtual void setSelectActor(ActorType actor) { m_eSelectActor = actor; }
    /// Results of the last run, written at its end and read by the closing and pet screens.
    virtual int getTempDistance() const { return m_nTempDistance; }
    virtual void setTempDistance(int v) { m_nTempDistance = v; }
    virtual int getTempFightScore() const { return m_nTempFightScore; }
    virtual void setTempFightScore(int v) { m_nTempFightScore = v; }
    virtual int getTempTotalScore() const { return m_nTempTotalScore; }
    virtual void setTempTotalScore(int v) { m_nTempTotalScore = v; }
    virtual int getTempGold() const { return m_nTempGold; }
    virtual void setTempGold(int v) { m_nTempGold = v; }
    virtual float getTempLevelAddn() const { return m_fTempLevelAddn; }
    virtual void setTempLevelAddn(float v) { m_fTempLevelAddn = v; }
    virtual float getTempExp() const { return m_fTempExp; }
    virtual void setTempExp(float v) { m_fTempExp = v; }
    virtual float getTempOldExpPercent() const { return m_fTempOldExpPercent; }
    virtual void setTempOldExpPercent(float v) { m_fTempOldExpPercent = v; }
    virtual int getTempOldLevel() const { return m_nTempOldLevel; }
    virtual void setTempOldLevel(int v) { m_nTempOldLevel = v; }
    virtual float getTempExpProgress() const { return m_fTempExpProgress; }
    virtual void setTempExpProgress(float v) { m_fTempExpProgress = v; }
    virtual float getTempOldLeftExpPercent() const { return m_fTempOldLeftExpPercent; }
    virtual void setTempOldLeftExpPercent(float v) { m_fTempOldLeftExpPercent = v; }
    virtual int getTempOldLeftLevel() const { return m_nTempOldLeftLevel; }
    virtual void setTempOldLeftLevel(int v) { m_nTempOldLeftLevel = v; }
    virtual float getTempOldRightExpPercent() const { return m_fTempOldRightExpPercent; }
    virtual void setTempOldRightExpPercent(float v) { m_fTempOldRightExpPercent = v; }
    virtual int getTempOldRightLevel() const { return m_nTempOldRightLevel; }
    virtual void setTempOldRightLevel(int v) { m_nTempOldRightLevel = v; }
    virtual float getTempPetExpProgress() const { return m_fTempPetExpProgress; }
    virtual void setTempPetExpProgress(float v) { m_fTempPetExpProgress = v; }
    virtual int getTempSelectPet() const { return m_nTempSelectPet; }
    virtual void setTempSelectPet(int v) { m_nTempSelectPet = v; }

    // ---- Progression rules (CArchiveUtilProgress.cpp); none of them saves unless it says so ----
    /// Gold owned.
    int getGold() const { return m_nGold; }
    /// Diamonds owned.
    int getDiamond() const { return m_nDiamond; }
    /// Spends n gold and posts "gold_change"; false (nothing changed) when n <= 0 or too little gold.
    bool spendGold(int n);
    /// Spends n diamonds and posts "diamond_change"; false (nothing changed) when n <= 0 or too few.
    bool spendDiamond(int n);
    /// Adds n gold and posts "gold_change"; nothing when n <= 0 (the stock stops at the largest int).
    void addGold(int n);
    /// Adds n diamonds and posts "diamond_change"; nothing when n <= 0 (the stock stops at the largest int).
    void addDiamond(int n);

    /// The hero's stored level, not above its maximum level.
    int getLevel(ActorType actor) const;
    /// Stores the hero's level, limited to its maximum level.
    void setLevel(ActorType actor, int level);
    /// The hero's experience within its level (the name is the archive's; it concerns heroes).
    int getPetExp(ActorType actor) const;
    /// Stores the hero's experience, limited to what its current level needs.
    void setExp(ActorType actor, int exp);
    /// Adds experience after a run: levels up while the bar fills; a level gained refills power.
    void appendActorExp(ActorType actor, int amount);
    /// The hero's bullet attribute.
    BulletAttr getBulletAttr(ActorType actor) const;
    void setBulletAttr(ActorType actor, BulletAttr attr);
    /// The stored advance level of a hero's ability (unchecked); 0 for an unknown hero or ability.
    int getAdvanceLevel(ActorType actor, AdvanceType type) const;
    /// Stores the advance level of a hero's ability (unchecked).
    void setAdvanceLevel(ActorType actor, AdvanceType type, int level);
    /// True when the ability may be raised (the bullet stops one level below maxLv).
    bool advanceCanLevelup(ActorType actor, AdvanceType type) const;
    /// Raises the ability by one level when below maxLv; neither charges nor saves.
    bool advanceLevelup(ActorType actor, AdvanceType type);
    /// True when a spare hero is set and it is not the hero in play.
    bool canChangeActor() const;

    /// Uses one consumable prop (the blessing: drops it); saves on success.
    bool useConsumeProp(ConsumePropType type);
    /// The held blessing, or BLESS_NONE for any stored number outside 0..6.
    BlessType getBlessProp() const;
    /// Stores the blessing (BlessType or -1); no save.
    void setBlessProp(BlessType bless);

    /// Best run score.
    int getHeighScore() const { return m_nHighScore; }
    /// Best run distance.
    int getHeightDistance() const { return m_nHighDistance; }
    /// Best score from monsters in a run.
    int getTopMonsterScore() const { return m_nTopMonsterScore; }
    /// Most gold in a run.
    int getTopGold() const { return m_nTopGold; }
    /// How many pets the player may own.
    int getPetSlot() const { return m_nPetSlot; }
    /// True when the pet slots exceed the owned pets.
    bool hasMorePetSlot() const;
    /// Number of owned pets.
    int getOwnPetCount() const { return static_cast<int>(m_mapOwnPets.size()); }

    /// Creates a pet from an egg (kind 0 normal, 1 advanced); the new pet, or null without data rows.
    PetArchiveInfo* getPet(int kind);
    /// Removes an owned pet that follows no hero; false otherwise.
    bool removePet(int id);
    /// Fuses pet `consumedId` into pet `keptId` (same level, kept pet on a gate or at the top); false when refused.
    bool compoundPet(int keptId, int consumedId);
    /// The owned pet's level, 0 when not owned.
    int getPetLevel(int id) const;
    /// The owned pet's experience, 0 when not owned.
    int getPetExp(int id) const;
    /// Stores the owned pet's level, limited to the pets' maximum level.
    void setPetLevel(int id, int level);
    /// Stores the owned pet's experience, limited to what its level needs.
    void setPetExp(int id, int value);
    /// Adds experience after a run; a fusion gate stops the pet with experience -1.
    void appendPetExp(int id, int amount);
    /// The owned pet, or null.
    PetArchiveInfo* getOwnPetArchive(int id);
    /// The pet type row of the owned pet's bullet type and rarity, or null.
    const PetTypeData* getOwnPetTypeData(int id) const;
    /// The owned pet in the left (0) or right (1) slot, or null (empty, locked or not owned).
    PetArchiveInfo* getFollowPetInfo(PetFollowType slot);
    /// True when the right pet slot is unlocked (right pet >= 0).
    bool isRightPetSoltUnlock() const;
    /// Fills pets (emptied first) with every owned pet in ascending id order.
    void getPetList(std::vector<PetArchiveInfo*>& pets);
    /// Fills pets with the lowest-id pet of each (style, rare), ordered by style x 10 + rare.
    void getPetBookList(std::vector<PetArchiveInfo*>& pets);
    /// Fills pets with the pets that can be fused into pet id (same level; pet id on a gate).
    void getCompoundPetList(std::vector<PetArchiveInfo*>& pets, int id);

    // ---- Power (CArchiveUtilPower.cpp) ----------------------------------------------------
    /// Power points (0..6; purchases may raise it above 6).
    int getPower() const { return m_nPower; }
    /// Stores the power; saves the archive when `save` is set.
    void setPower(int value, bool save);
    /// Adds power (clamped to 0..6 unless allowOverflow); saves when `save` is set.
    void addPowerFromUpdate(int amount, bool allowOverflow, bool save);
    /// Spends one point; taking it from a full stock stamps the time. False at 0 points. No save.
    bool takeoutPower();
    /// Refills the stock to 6 when it is 5 or less.
    void fillPower();
    /// True when the stock is full (power > 5).
    bool isFullPower() const { return m_nPower > 5; }
    /// Time of the last grant, or of the last spend from a full stock (s since 1970).
    long long getLastUpdatePowerTime() const { return m_nLastUpdatePowerTime; }
    void setLastUpdatePowerTime(long long seconds) { m_nLastUpdatePowerTime = seconds; }
    // [END SECTION] Player archive, progression rules and power

private:
    static CArchiveUtil m_obInstance;

    // Tables. Keys are 64-bit so that hostile ids cannot overflow the key arithmetic.
    float m_aAttributeRestriction[BULLET_ATTR_COUNT][MONSTER_ATTR_COUNT] = {};
    std::vector<StageData> m_vStageData;
    std::map<int, MonsterData> m_mapMonsterData;
    std::vector<MonsterWaveData> m_vMonsterWaveData;
    std::vector<BossData> m_vBossData;
    std::vector<BossAttackData> m_vBossAttackData;
    std::vector<BossRankData> m_vBossRankData;
    std::vector<ArticleData> m_vArticleData;
    std::vector<std::vector<int>> m_vActorExp;
    std::vector<int> m_vPetExp;
    std::map<long long, AdvanceData> m_mapAdvanceData;
    std::map<long long, PetTypeData> m_mapPetTypeData;
    std::vector<PetGenData> m_vPetGenData;
    std::vector<ShopData> m_vShopData;
    std::map<long long, PetIntroduce> m_mapPetIntroduce;
    std::map<int, AttrIntroduce> m_mapAttrIntroduce;
    std::vector<PetTypeIntroduce> m_vPetTypeIntroduce;

    // [SECTION] Player archive, progression rules and power (private fields)
    /// One hero's record in the archive.
    struct ActorRecord {
        bool locked = true;                       ///< not bought; a locked hero is not saved
        ActorType actorId = ACTOR_COUNT;          ///< its own index once loaded
        int level = 0;                            ///< level (0-based)
        int exp = 0;                              ///< experience within the level
        BulletAttr bulletAttr = BULLET_ATTR_NONE; ///< bullet attribute
        int advanceLevels[ADVANCE_COUNT] = {};    ///< level of each ability
    };
    /// The hero record, or null for a value outside the heroes.
    ActorRecord* actorRecord(ActorType actor);
    const ActorRecord* actorRecord(ActorType actor) const;
    /// Element L of the hero's experience array, 0 outside it.
    int actorNeed(ActorType actor, int level) const;
    /// Path of a file in the writable folder, "" when there is none.
    std::string writableFile(const char* name) const;
    /// Moves `pending` (a file that failed to load) aside before `path` is replaced, and forgets it;
    /// false when it is still in the way and must not be written over.
    static bool keepDamagedCopy(std::string& pending, const std::string& path);

    bool m_bRate = false;
    int m_nGameTime = 0;
    int m_nLaunchTime = 0;
    long long m_nLastPlayTime = 0;
    int m_nChargeState = 0;
    int m_nLikeState = 0;
    int m_nGold = 0;
    int m_nDiamond = 0;
    int m_aConsumeProps[CONSUME_PROP_COUNT] = {};
    int m_nPower = 0;
    long long m_nLastUpdatePowerTime = 0;
    ActorRecord m_aActors[ACTOR_COUNT];
    std::map<int, PetArchiveInfo> m_mapOwnPets;
    int m_nPetIndexCount = 0;
    ActorType m_eFirstActor = ACTOR_MAN;
    int m_nSpareActor = 0;
    int m_nLeftPet = 0;
    int m_nRightPet = 0;
    int m_nHighScore = 0;
    int m_nHighDistance = 0;
    int m_nTopMonsterScore = 0;
    int m_nTopGold = 0;
    int m_nPetSlot = 0;

    bool m_bBgmOpen = false;
    bool m_bSoundOpen = false;
    bool m_bRunFirstTime = false;

    std::string m_strDamagedArchive; ///< "archive.dat" that failed to load, kept at the next save
    std::string m_strDamagedConfig;  ///< "config.json" that failed to load, kept at the next write

    ActorType m_eSelectActor = ACTOR_MAN;
    int m_nTempDistance = 0;
    int m_nTempFightScore = 0;
    int m_nTempTotalScore = 0;
    int m_nTempGold = 0;
    float m_fTempLevelAddn = 0;
    float m_fTempExp = 0;
    float m_fTempOldExpPercent = 0;
    int m_nTempOldLevel = 0;
    float m_fTempExpProgress = 0;
    float m_fTempOldLeftExpPercent = 0;
    int m_nTempOldLeftLevel = 0;
    float m_fTempOldRightExpPercent = 0;
    int m_nTempOldRightLevel = 0;
    float m_fTempPetExpProgress = 0;
    int m_nTempSelectPet = 0;
    // [END SECTION] Player archive, progression rules and power (private fields)
};
