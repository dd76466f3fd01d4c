#pragma once
// The timed prop offer of a run: an opening sprint when the run starts, a rescue (die sprint or
// relay) when the hero has lost its last life.

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"

namespace zen {
class LabelTrueType;
class ProgressTimer;
class Sprite;
class Touch;
} // namespace zen
class CGameLayer;

/// Hidden on the game scene beside the game layer (z 9), invisible itself. Each offer is a row of round
/// buttons that darken over kOfferSeconds; a tap on one uses its prop, and the offer closes after
/// kOfferSeconds in any case. The layer never claims a touch, so the control layer below still
/// steers the hero with it.
class CPropsPromptLayer : public zen::LayerColor {
public:
    /// What a button does when tapped.
    using PropHandler = void (CPropsPromptLayer::*)();

    /// Sprite sheet of the offer's pictures (loaded while the layer lives).
    static constexpr const char* kSheetFile = "game/ui/props_prompt.plist";
    /// Seconds an offer stays up (and its buttons take to darken).
    static constexpr float kOfferSeconds = 3.f;
    /// Distances of the two opening sprints (run distance units).
    static constexpr float kShortOpeningSprint = 1500.f;
    static constexpr float kLongOpeningSprint = 3000.f;
    /// Seconds of the rescue's die sprint.
    static constexpr float kDieSprintSeconds = 10.f;
    /// Opacity of the dark sweep over a button.
    static constexpr int kShadeOpacity = 150;
    /// Touch priority, the control layer's: registered after it, the offer is asked first.
    static constexpr int kTouchPriority = -127;

    /// The layer, hidden. Autoreleased; null (logged) when its pictures are missing.
    static CPropsPromptLayer* create();
    /// Transparent black over the window, touches on, hidden.
    bool init() override;
    /// Releases the buttons and unloads the sheet.
    ~CPropsPromptLayer() override;

    /// The opening offer: a sprint by the blessing, or from the stock of sprint props.
    void showStartProps();
    /// The rescue offer: a die sprint and/or a relay; with neither, the revive offer opens at once.
    void showEndProps();
    /// Closes the offer: no buttons, hidden, the pending close stopped.
    void hideProps();
    /// Removes and forgets every button.
    void clearPropItem();
    /// A button showing the sprite frame `picture` on "timelimit_background.png", with a dark
    /// sweep filling over `duration` seconds; entered with `handler`. Null (logged) without pictures.
    zen::Sprite* createPropButtonItem(const std::string& picture, PropHandler handler, float duration);

    /// Opening sprint of 1500 from the matching blessing.
    void onSprit1500();
    /// Opening sprint of 3000 from the matching blessing, else from a sprint prop.
    void onSprit3000();
    /// Die sprint from the matching blessing, else from a die-sprint prop; the pending death is cancelled.
    void onDieSprint();
    /// Relay prop: the spare hero takes over.
    void onRelay();

    /// Registers at kTouchPriority without swallowing.
    void registerWithTouchDispatcher() override;
    /// Runs the handler of the button under the touch and closes the offer; never claims the touch.
    bool onTouchBegan(zen::Touch* touch) override;

    /// Number of buttons offered now.
    std::size_t getButtonCount() const { return m_vButtons.size(); }
    /// Button `i` (in placing order), or null.
    zen::Sprite* getButton(std::size_t i) const;
    /// Handler of button `i`, or null.
    PropHandler getHandler(std::size_t i) const;
    /// The dark sweep over button `i`, or null.
    zen::ProgressTimer* getShade(std::size_t i) const;
    /// The name under button `i` (a child of the button), or null.
    zen::LabelTrueType* getNameLabel(std::size_t i) const;
    /// The translation key of the prop that `handler` uses, or null for an unknown handler.
    static const char* nameKeyOf(PropHandler handler);

    /// Use create(); public for the engine's two-phase construction.
    CPropsPromptLayer() = default;

private:
    struct PropButton {
        zen::RefPtr<zen::Sprite> button;     ///< retained while offered; a child while placed
        PropHandler handler = nullptr;       ///< what a tap does
        zen::ProgressTimer* shade = nullptr; ///< child of the button
        zen::LabelTrueType* name = nullptr;  ///< child of the button, under its icon
    };

    /// Plays the hero's explosion where it was hit and fades it; the explosion's length in
    /// seconds (0 when nothing could be played).
    static float explodeHero(CGameLayer* game);
    /// Places the buttons in a row across the screen and closes the offer after kOfferSeconds.
    void placeButtons();
    /// Loads the sheet if a sheet of the same name was taken away meanwhile.
    bool ensureSheet();

    std::vector<PropButton> m_vButtons; ///< the buttons offered, in placing order
    bool m_bSheetLoaded = false;        ///< the sheet was loaded by this layer
};
