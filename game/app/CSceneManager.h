#pragma once
// Builds each screen from its scene tag, switches to it and keeps the back stack.

#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Texture2D.h"
#include "game/data/GameEnums.h"

class CBaseLayer;

/// Process-wide scene switcher. Each screen is a CBaseScene holding one main layer made by the
/// factory of its tag; the back stack holds the tags to return to.
class CSceneManager {
public:
    /// Builds the main layer of a screen; null when the screen cannot be built.
    using LayerFactory = CBaseLayer* (*)();
    /// Told the tag of every screen whose factory failed (the scene is shown empty).
    using BuildFailureObserver = std::function<void(SceneTag tag)>;

    /// The manager (a static object that lives for the whole process).
    static CSceneManager* sharedManager();

    /// Builds the screen of `tag` and shows it with a 0.3 s fade through black (directly when no
    /// scene runs yet); `record` pushes the screen being left onto the back stack. A tag without
    /// a factory is a programming error: it logs one line and opens the home screen instead.
    void runSceneByTag(SceneTag tag, bool record);
    /// Starts decoding the pictures that the first frame of the screen `tag` shows (a list the
    /// screen gives without being built; the game scene has one) and keeps them until the next
    /// screen has been built; those it does not use are then let go. Other tags are left alone.
    /// Before the player's archive is read (`archiveRead` false) only the pictures that do not
    /// depend on it are queued; a later call adds the others.
    void prefetchFirstPictures(SceneTag tag, bool archiveRead = true);
    /// Number of pictures that prefetchFirstPictures keeps for the next screen now.
    std::size_t prefetchedPictureCount() const { return m_vPrefetched.size(); }
    /// Shows an empty intermediate scene first, which calls runSceneByTag one frame later.
    void runSceneWithTransitionByTag(SceneTag tag, bool record);
    /// Returns to the last screen of the back stack (the home screen when it is empty); never recorded.
    void runPrevScene();
    /// runPrevScene through the intermediate scene.
    void runPrevSceneWithTransition();
    /// Empties the back stack.
    void clearSceneRecord();
    /// The screen shown now (SCENE_NONE before the first one).
    SceneTag getCurrentSceneTag() const { return m_eCurrentTag; }
    /// The main layer of the scene the director runs; null when none runs or it is not a screen.
    CBaseLayer* getMainLayer() const;

    /// The back stack; the last element is the screen to return to.
    const std::deque<SceneTag>& getSceneRecord() const { return m_dqSceneRecord; }
    /// True when `tag` has a factory.
    bool hasFactory(SceneTag tag) const { return m_mapFactories.count(tag) != 0; }
    /// The screen a tag without a factory opens instead: the hub once it has one, else the entrance.
    SceneTag getHomeSceneTag() const;
    /// Tags the game asks for whose screens are not written yet (no factory in the built-in table).
    static std::span<const SceneTag> scenesNotBuiltYet();
    /// Replaces the factory of `tag` (null removes it); for tests and development tools only.
    void setFactory(SceneTag tag, LayerFactory factory);
    /// Installs the observer of screens that could not be built (null removes it).
    void setBuildFailureObserver(BuildFailureObserver observer) { m_fnBuildFailure = std::move(observer); }
    /// Back to the state at start: no screen, empty back stack, the built-in factories (tests).
    void restoreDefaults();

    /// The tag of a development name such as "splash" or "hub"; false when the name is unknown.
    static bool tagForName(const std::string& name, SceneTag& tag);
    /// The development name of `tag` ("" for a tag without one).
    static std::string nameForTag(SceneTag tag);

private:
    CSceneManager();
    CSceneManager(const CSceneManager&) = delete;
    CSceneManager& operator=(const CSceneManager&) = delete;
    /// Fills the factory table from the built-in table of screens.
    void fillFactories();
    /// Logs the missing factory of `tag` and shows the home screen in its place.
    void showHomeInsteadOf(SceneTag tag, bool record);
    /// The tag that going back leads to; pops it from the back stack.
    SceneTag popPrevTag();
    /// Lets the prefetched pictures go, dropping from the texture cache those nothing else holds.
    void releasePrefetched();

    SceneTag m_eCurrentTag = SCENE_NONE;                    ///< the screen shown now
    std::map<SceneTag, LayerFactory> m_mapFactories;        ///< main-layer factory of each screen
    std::deque<SceneTag> m_dqSceneRecord;                   ///< the back stack
    BuildFailureObserver m_fnBuildFailure;                  ///< told of screens that failed to build
    std::vector<zen::RefPtr<zen::Texture2D>> m_vPrefetched; ///< first pictures of the next screen
};
