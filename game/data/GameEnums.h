#pragma once
// The game's shared vocabulary: small integer enumerations stored as bare numbers
// in the archive and the data files, and the two key tables of the archive format.

/// The hero flown in a run. Per-hero art and data files number heroes from 1 (value + 1).
enum ActorType : int {
    ACTOR_MAN = 0,    ///< male hero
    ACTOR_WOMAN = 1,  ///< first female hero
    ACTOR_WOMAN2 = 2, ///< second female hero
    ACTOR_COUNT = 3,  ///< number of heroes; also the id a hero record holds before the archive loads
};

/// The eight upgradable abilities of a hero; each yields two values (see the hero).
enum AdvanceType : int {
    ADVANCE_BULLET = 0,       ///< bullet damage, shoot interval
    ADVANCE_LIGHT = 1,        ///< skill beam damage, skill duration (s)
    ADVANCE_DOUBLE_FIRE = 2,  ///< double-damage multiplier, duration (s)
    ADVANCE_SPRINT = 3,       ///< sprint multiplier, duration (s)
    ADVANCE_MAGNET = 4,       ///< magnet range (design units), duration (s)
    ADVANCE_DEADLY = 5,       ///< deadly-shot multiplier, probability (0..1)
    ADVANCE_DOUBLE_SCORE = 6, ///< double-score multiplier, duration (s)
    ADVANCE_SLOW = 7,         ///< slow-down multiplier, duration (s)
    ADVANCE_COUNT = 8,        ///< number of advance types
};

/// Elemental attribute of hero and pet bullets and of owned pets.
enum BulletAttr : int {
    BULLET_ATTR_NONE = 0,        ///< no element ("icon_empty.png")
    BULLET_ATTR_FIRE = 1,        ///< fire ("icon_fire.png")
    BULLET_ATTR_WATER = 2,       ///< water ("icon_water.png")
    BULLET_ATTR_ELECTRICITY = 3, ///< electricity ("icon_electri.png")
    BULLET_ATTR_DARK = 4,        ///< dark ("icon_dark.png")
    BULLET_ATTR_COUNT = 5,       ///< outside the restriction table (factor 1)
};

/// Elemental attribute of monsters and bosses; data files and art use value + 1.
enum MonsterAttr : int {
    MONSTER_ATTR_1 = 0,     ///< first monster element
    MONSTER_ATTR_2 = 1,     ///< second monster element
    MONSTER_ATTR_3 = 2,     ///< third monster element
    MONSTER_ATTR_4 = 3,     ///< fourth monster element
    MONSTER_ATTR_COUNT = 4, ///< outside the restriction table (factor 1)
};

/// What a killed monster or boss drops; frame "article%d.png" and data id use value + 1.
enum ArticleType : int {
    ARTICLE_COIN = 0,          ///< gold
    ARTICLE_RUBY = 1,          ///< gem
    ARTICLE_SAPPHIRE = 2,      ///< gem
    ARTICLE_BERYL = 3,         ///< gem
    ARTICLE_MAGNET = 4,        ///< timed magnet
    ARTICLE_SPRINT = 5,        ///< sprint
    ARTICLE_DOUBLE_INJURE = 6, ///< timed double damage
    ARTICLE_DOUBLE_SCORE = 7,  ///< timed double score
    ARTICLE_NONE = 8,          ///< no article (a pooled article's initial type)
};

/// Consumable props counted by the archive; the value indexes kConsumePropKeys.
enum ConsumePropType : int {
    CONSUME_LIGHT = 0,      ///< the skill beam
    CONSUME_DECELERATE = 1, ///< the slow-down
    CONSUME_BLESS = 2,      ///< the blessing: the stored number is a BlessType or -1, not a count
    CONSUME_SPRINT = 3,     ///< an opening sprint of 3000
    CONSUME_DIE_SPRINT = 4, ///< a sprint after death
    CONSUME_RELAY = 5,      ///< switching to the spare hero after death
};

/// Number of consumable prop types (entries of kConsumePropKeys).
constexpr int CONSUME_PROP_COUNT = 6;

/// The blessing held (at most one); the archive stores -1 for none.
enum BlessType : int {
    BLESS_SPRINT_1500 = 0, ///< the run may open with a sprint of 1500
    BLESS_SPRINT_3000 = 1, ///< the run may open with a sprint of 3000
    BLESS_DIE_SPRINT = 2,  ///< one sprint after death
    BLESS_DOUBLE_GOLD = 3, ///< collected gold counts twice for one run
    BLESS_GEM_DROP = 4,    ///< gem drops boosted for one run
    BLESS_PROP_DROP = 5,   ///< prop drops boosted for one run
    BLESS_SIX = 6,         ///< drawn and consumed like 3 to 5
    BLESS_NONE = 7,        ///< no blessing held
};

/// The kind of bullet a pet fires; art "game/pet/pet_bullet%d.png" uses value + 1.
enum PetBulletType : int {
    PET_BULLET_PLAIN1 = 0,  ///< straight bullet, art 1
    PET_BULLET_PLAIN2 = 1,  ///< straight bullet, art 2
    PET_BULLET_PLAIN3 = 2,  ///< straight bullet, art 3
    PET_BULLET_PLAIN4 = 3,  ///< straight bullet, art 4
    PET_BULLET_PLAIN5 = 4,  ///< straight bullet, art 5
    PET_BULLET_INTEL = 5,   ///< homing bullet
    PET_BULLET_COOL = 6,    ///< freezing bullet
    PET_BULLET_ELECT = 7,   ///< instant electric bolt
    PET_BULLET_EXPLODE = 8, ///< exploding bullet
};

/// Number of pet bullet types.
constexpr int PET_BULLET_TYPE_COUNT = 9;

/// The following slot a pet occupies.
enum PetFollowType : int {
    PET_FOLLOW_LEFT = 0,  ///< archive key "left_pet"
    PET_FOLLOW_RIGHT = 1, ///< archive key "right_pet"
};

/// The variants of the purchase screen.
enum SaleType : int {
    SALE_POWER = 0,   ///< power; warning "gear_err"
    SALE_GOLD = 1,    ///< gold; warning "coin_err"
    SALE_DIAMOND = 2, ///< diamonds; warning "diamond_err"
};

/// The screens the scene manager can show (5 and 6 are not assigned).
enum SceneTag : int {
    SCENE_SPLASH = 0,        ///< SplashLayer
    SCENE_ENTRANCE = 1,      ///< CEntranceLayer
    SCENE_GAME = 2,          ///< CGameLayer
    SCENE_GAME_SHOP = 3,     ///< CGameShopLayer, the pre-run shop
    SCENE_CLOSING = 4,       ///< CClosingLayer
    SCENE_SELECT_ACTOR = 7,  ///< CSelectActor
    SCENE_RANK_LIST = 8,     ///< CRankListLayer, the home screen
    SCENE_PERSON_INFO = 9,   ///< CPersonInfoLayer
    SCENE_PET = 10,          ///< CPetLayer
    SCENE_PET_FUSION = 11,   ///< ConfusionLayer
    SCENE_PET_PROPERTY = 12, ///< CPetProperty
    SCENE_STORY = 13,        ///< CGameStory
    SCENE_LOTTERY = 14,      ///< CLotteryLayer
    SCENE_NONE = 15,         ///< no screen yet (initial current tag)
};

/// The hero's life state.
enum ActorState : int {
    ACTOR_STATE_NONE = -1,  ///< not initialised yet
    ACTOR_STATE_NORMAL = 0, ///< flying
    ACTOR_STATE_HIT = 1,    ///< hit, waiting for a rescue
    ACTOR_STATE_DIE = 2,    ///< dead
};

/// The HUD progress bars of timed props.
enum PropProgType : int {
    PROP_PROG_DOUBLE_SCORE = 0,  ///< "prop_prog_double_score.png"
    PROP_PROG_DOUBLE_INJURE = 1, ///< "prop_prog_double_fire.png"
    PROP_PROG_MAGNET = 2,        ///< "prop_prog_magnet.png"
};

/// The HUD picture shown when a prop takes effect; frame "use_prop_%d.png" with value + 1.
enum PropUseTipMark : int {
    PROP_TIP_SKILL = 0,         ///< skill beam
    PROP_TIP_SLOW = 1,          ///< slow-down
    PROP_TIP_SPRINT = 2,        ///< sprint
    PROP_TIP_DOUBLE_SCORE = 3,  ///< double score
    PROP_TIP_DOUBLE_INJURE = 4, ///< double damage
    PROP_TIP_MAGNET = 5,        ///< magnet
};

/// Archive key suffix of each advance type ("level_%s"), in AdvanceType order.
inline constexpr const char* kAdvanceTypeKeys[ADVANCE_COUNT] = {
    "bullet", "light", "double_fire", "sprint", "magnet", "deadly", "double_score", "slow",
};

/// Archive key of each consumable prop inside "consume", in ConsumePropType order.
inline constexpr const char* kConsumePropKeys[CONSUME_PROP_COUNT] = {
    "light", "decelerate", "bless", "sprint", "dieSprint", "relay",
};
