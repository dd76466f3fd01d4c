#pragma once
// The QA menu walker: goes through every screen of the game by tapping its real buttons.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "game/data/GameEnums.h"

namespace zen {
class Node;
}

/// Walks the game from the entrance to the lottery and back to the hub, tapping the real buttons
/// where the player would: person info, settings, the ready screen and a prop, the actor
/// selection, a run that nobody steers until the hero falls, the declined revive, the closing
/// screen, the pets with a gold egg, the left slot, a fusion, the handbook, and a lottery draw.
/// The gold for the egg and the draw and the two pets of the fusion (on the first fusion gate) are granted
/// through the archive just before the pet screen, as a player who had earned them.
/// It prints one line per screen reached ("scene hub") and at the end "menus walked: N scenes"
/// (or "menu walk failed: ..." when a screen or a panel did not come in time), then ends the director.
class CMenuWalker : public zen::Ref {
public:
    /// Frames a step may wait for its screen or panel.
    static constexpr long kStepFrames = 600;
    /// Frames the run may last before the hero must have fallen.
    static constexpr long kRunFrames = 300 * 60;
    /// Frames left between two taps, so that each lands on a settled screen.
    static constexpr int kPauseFrames = 12;
    /// Id of the walker's finger on the touch dispatcher.
    static constexpr int kTouchId = 7101;
    /// Priority of the walker's frame hook (after the screens' own updates).
    static constexpr int kPriority = 1000;

    /// True when the flags ask for the walk: "autoplay-menus", or "autoplay" with "menus".
    static bool wanted(const std::map<std::string, std::string>& flags);
    /// Installs and starts a walker when the flags ask for one; true when there is nothing to do
    /// or it is installed.
    static bool installFromFlags(const std::map<std::string, std::string>& flags);
    /// The walker installed by installFromFlags, or null.
    static CMenuWalker* getInstalled();
    /// Stops and drops the installed walker.
    static void uninstall();

    /// A walker that prints its lines when `print`. Autoreleased; not started.
    static CMenuWalker* create(bool print);
    bool init(bool print);
    ~CMenuWalker() override;

    /// Hooks into every frame of the director.
    void start();
    /// Leaves the frames.
    void stop();
    /// One frame: notes a newly settled screen, then moves the current step on.
    void tick(float dt);

    /// True once the walk has ended, well or not.
    bool isFinished() const { return m_bFinished; }
    /// True when the walk ended before its last step.
    bool hasFailed() const { return !m_sFailure.empty(); }
    /// Why the walk failed ("" when it did not).
    const std::string& getFailure() const { return m_sFailure; }
    /// The screens reached, in order (a screen again after another counts again).
    const std::vector<SceneTag>& getScenesReached() const { return m_vScenes; }
    /// Index of the step being taken.
    std::size_t getStepIndex() const { return m_nStep; }
    /// Number of steps of the walk.
    std::size_t getStepCount() const { return m_vSteps.size(); }
    /// Pet ids that the walk granted for the fusion (0 before) and the egg's pet (0 before).
    int getKeptPet() const { return m_nKeptPet; }
    int getConsumedPet() const { return m_nConsumedPet; }
    int getEggPet() const { return m_nEggPet; }

    /// Use create(); public for the engine's two-phase construction.
    CMenuWalker() = default;

private:
    /// A step: `act` runs every frame until it returns true, for at most `frames` frames.
    struct Step {
        std::string what;
        std::function<bool()> act;
        long frames;
    };

    void buildSteps();
    /// Adds a step that waits until the screen of `tag` has settled.
    void reach(SceneTag tag);
    /// Adds a step that taps the node `find` gives once it is there (and enabled, for a menu item).
    void tapWhenThere(const std::string& what, std::function<zen::Node*()> find);
    /// Adds a step that waits until `ready` holds.
    void waitUntil(const std::string& what, std::function<bool()> ready, long frames = kStepFrames);
    /// Adds a step that waits `frames` frames.
    void pause(int frames);
    /// Adds a step that does `act` once.
    void once(const std::string& what, std::function<void()> act);

    void tap(const zen::Node* node);
    void noteScene();
    void finish(const std::string& failure);

    bool m_bPrint = false;           ///< print the lines on stdout
    bool m_bStarted = false;         ///< hooked into the frames
    bool m_bFinished = false;        ///< the walk is over
    std::string m_sFailure;          ///< why it ended early
    std::vector<Step> m_vSteps;      ///< the walk
    std::size_t m_nStep = 0;         ///< the step being taken
    long m_nStepFrames = 0;          ///< frames spent on it
    int m_nPause = 0;                ///< frames to wait before the next step
    std::vector<SceneTag> m_vScenes; ///< the screens reached
    int m_nKeptPet = 0;              ///< the pet that the fusion raises
    int m_nConsumedPet = 0;          ///< the pet that the fusion takes
    int m_nEggPet = 0;               ///< the pet out of the egg
};
