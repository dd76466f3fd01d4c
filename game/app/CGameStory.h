#pragma once
// The story screen: plays the introductory video through the host, then opens the hub.

#include "game/app/CBaseLayer.h"

/// The story screen (scene tag 13). Observes "video_done" for its whole life.
class CGameStory : public CBaseLayer {
public:
    /// Name of the story video, as given to the host and reported back.
    static constexpr const char* kStoryVideo = "video/story.mp4";

    /// A new story screen. Autoreleased; null on failure.
    static CGameStory* create();
    /// Stops observing "video_done".
    ~CGameStory() override;
    /// The base layer's initialisation; the screen shows nothing of its own.
    bool init() override;

    /// The transition into the screen ended: the video starts on the next frame.
    void onEnterTransitionDidFinish() override;
    /// Stops the music and asks the host to play the story video.
    void enterFinished(float dt);
    /// "video_done": when `object` names the story video, the hub opens (recorded, with a transition).
    void storyDone(zen::Ref* object);

    /// Starts observing "video_done". Use create(); public for the engine's two-phase construction.
    CGameStory();
};
