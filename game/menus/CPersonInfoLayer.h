#pragma once
// The person info screen: the main hero with its level, experience and bullet, the player's
// currencies and records.

#include "game/app/CBaseLayer.h"

namespace zen {
class LabelFixedWidth;
class MenuItem;
class Node;
class ProgressTimer;
class Sprite;
} // namespace zen

/// Main layer of the person info scene (SCENE_PERSON_INFO). Rebuilt on every entry; the values
/// are read from the archive once, when the screen is built.
class CPersonInfoLayer : public CBaseLayer {
public:
    /// Sprite sheet of the screen's pictures.
    static constexpr const char* kSheetFile = "ui/personInfo/personInfo.plist";

    /// The screen with its values filled. Autoreleased; null when a picture or font is missing.
    static CPersonInfoLayer* create();
    /// Lays out the screen, fills it (setData) and starts the menu music.
    bool init() override;
    /// Unloads the sheet.
    ~CPersonInfoLayer() override;

    /// Fills every label, the experience bar and the bullet picture from the archive.
    void setData();
    /// The back button: the previous screen, through the intermediate scene.
    void menu_back(zen::Ref* sender);

    /// Experience shown as a percentage of what the level needs: 100 when the need is not positive.
    static float expPercent(int exp, int need);

    /// The level ("<=>" and level + 1).
    zen::LabelFixedWidth* getLevelLabel() const { return m_pLevelLabel; }
    /// The bullet level (level + 1).
    zen::LabelFixedWidth* getBulletLevelLabel() const { return m_pBulletLevelLabel; }
    /// Gold owned.
    zen::LabelFixedWidth* getGoldLabel() const { return m_pGoldLabel; }
    /// Diamonds owned.
    zen::LabelFixedWidth* getDiamondLabel() const { return m_pDiamondLabel; }
    /// Best score.
    zen::LabelFixedWidth* getHighScoreLabel() const { return m_pHighScoreLabel; }
    /// Best distance.
    zen::LabelFixedWidth* getDistanceLabel() const { return m_pDistanceLabel; }
    /// Best monster score.
    zen::LabelFixedWidth* getMonsterScoreLabel() const { return m_pMonsterScoreLabel; }
    /// Most gold in a run.
    zen::LabelFixedWidth* getTopGoldLabel() const { return m_pTopGoldLabel; }
    /// Number of runs started.
    zen::LabelFixedWidth* getGameTimeLabel() const { return m_pGameTimeLabel; }
    /// The experience bar.
    zen::ProgressTimer* getExpBar() const { return m_pExpBar; }
    /// The current bullet's picture (null when it could not be made).
    zen::Sprite* getBulletSprite() const { return m_pBullet; }
    /// The back button.
    zen::MenuItem* getBackButton() const { return m_pBackButton; }
    /// The hero's body picture (null when missing).
    zen::Sprite* getActorSprite() const { return m_pActor; }
    /// The hero's name picture.
    zen::Sprite* getNameSprite() const { return m_pName; }
    /// The hero's icon.
    zen::Sprite* getIconSprite() const { return m_pIcon; }

    /// Use create(); public for the engine's two-phase construction.
    CPersonInfoLayer() = default;

private:
    bool buildLayout();
    /// A counter's digits, right-aligned inside `bar` at height fraction `fy`.
    zen::LabelFixedWidth* addNumber(zen::Node* bar, float fy);

    bool m_bSheetLoaded = false;         ///< the sheet is ours to unload
    zen::Node* m_pBulletFrame = nullptr; ///< holds the bullet picture
    zen::Node* m_pActorBar = nullptr;    ///< holds the name and icon
    zen::LabelFixedWidth* m_pLevelLabel = nullptr;
    zen::LabelFixedWidth* m_pBulletLevelLabel = nullptr;
    zen::LabelFixedWidth* m_pGoldLabel = nullptr;
    zen::LabelFixedWidth* m_pDiamondLabel = nullptr;
    zen::LabelFixedWidth* m_pHighScoreLabel = nullptr;
    zen::LabelFixedWidth* m_pDistanceLabel = nullptr;
    zen::LabelFixedWidth* m_pMonsterScoreLabel = nullptr;
    zen::LabelFixedWidth* m_pTopGoldLabel = nullptr;
    zen::LabelFixedWidth* m_pGameTimeLabel = nullptr;
    zen::ProgressTimer* m_pExpBar = nullptr;
    zen::Sprite* m_pBullet = nullptr;
    zen::Sprite* m_pActor = nullptr;
    zen::Sprite* m_pName = nullptr;
    zen::Sprite* m_pIcon = nullptr;
    zen::MenuItem* m_pBackButton = nullptr;
};
