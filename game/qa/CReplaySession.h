#pragma once
// Records a session's inputs to a replay file, or plays a replay file back and says whether the
// game did the same.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "game/qa/CReplayFile.h"

/// One recording or one playback. While recording it sees every touch and key the dispatchers
/// get (the host's and the bots'), the lifecycle events and the player's answers to host
/// questions, stamps each with its frame, and keeps a 16-bit checksum of the game's state after
/// every frame. While playing back it starts the game from the recorded archive in a folder of
/// its own, drives the clock as recorded, hands the inputs to the game at their frames (live
/// input is ignored), compares each frame's checksum and, at the end, the summary.
/// Frames are fixed steps of the director's interval in both modes.
class CReplaySession : public zen::Ref, public zen::TouchObserver, public zen::KeypadObserver {
public:
    /// What the session does.
    enum Mode : int {
        MODE_RECORD = 0, ///< writes a replay
        MODE_REPLAY = 1, ///< plays one back
    };
    /// Priority of the hook before every other update of a frame (smaller runs first).
    static constexpr int kBeforePriority = -2000;
    /// Priority of the hook after every other update.
    static constexpr int kAfterPriority = 2000;
    /// Exit code of a replay that did not do what was recorded.
    static constexpr int kExitDiverged = 3;
    /// Frames whose storage is reserved up front (30 minutes): recording allocates nothing before.
    static constexpr std::size_t kReservedFrames = 60 * 60 * 30;
    /// Inputs whose storage is reserved up front.
    static constexpr std::size_t kReservedEvents = 1 << 17;

    /// What a replay hands back to the host: the events that only the host can replay.
    class Host {
    public:
        virtual ~Host() = default;
        /// The application goes to the background (or comes back with `background` false).
        virtual void replayLifecycle(bool background) = 0;
        /// The player asks for a rewarded video.
        virtual void replayRewardOffer() = 0;
    };

    /// Installs a session when the flags ask for one ("record FILE" or "replay FILE"); true when
    /// there is nothing to do or it is installed, false (logged) on a bad combination or an
    /// unreadable, damaged or foreign replay. Call after the bots are installed and before the
    /// game starts (a replay lays out the recorded archive first).
    static bool installFromFlags(const std::map<std::string, std::string>& flags, Host* host);
    /// The installed session, or null.
    static CReplaySession* getInstalled();
    /// Finishes and drops the installed session: a recording is written, a replay reports.
    /// Returns `hostCode`, or 1 when a recording could not be written, kExitDiverged when a
    /// replay differed.
    static int finishInstalled(int hostCode);

    // ---- hooks of the host ---------------------------------------------------------------
    /// True while a replay plays: the host drops live input.
    static bool blocksLiveInput();
    /// True while a session runs: the host steps fixed frames.
    static bool wantsFixedStep() { return getInstalled() != nullptr; }
    /// The application went to the background (or came back); recorded while recording.
    static void noteLifecycle(bool background);
    /// The player asked for a rewarded video; recorded while recording.
    static void noteRewardOffer();
    /// The player's answer to a host question: `ask()` while recording (the answer is kept)
    /// and with no session, the recorded answer while replaying.
    static bool hostAnswer(const std::function<bool()>& ask);

    // ---- one session -------------------------------------------------------------------
    /// A recorder that writes to `path` ("" keeps the recording in memory only). Autoreleased.
    static CReplaySession* createRecorder(const std::string& path);
    /// A player of `file` (`name` is used in messages). Autoreleased.
    static CReplaySession* createPlayer(const CReplayFile& file, const std::string& name);
    bool initRecorder(const std::string& path);
    bool initPlayer(const CReplayFile& file, const std::string& name);
    ~CReplaySession() override;

    /// Recording: keeps the starting archive and configuration of the writable folder, takes
    /// the clock unless a bot has it. Replay: lays out the recorded archive and configuration
    /// in the writable folder and takes the clock. Then hooks into every frame.
    void start(Host* host);
    /// Leaves the frames, the dispatchers and the clock.
    void stop();
    /// Stops; then writes the recording (false, logged, when it cannot be written) or, for a
    /// replay, prints its verdict on stdout (false when it differed).
    bool finish();

    /// First hook of a frame: moves the clock; a replay hands over this frame's inputs.
    void beforeFrame(float dt);
    /// Last hook of a frame: the state's checksum, kept or compared.
    void afterFrame(float dt);

    /// What the session does.
    Mode getMode() const { return m_eMode; }
    /// Frames run so far.
    uint32_t getFrame() const { return m_nFrame; }
    /// The recording (in progress or played back).
    const CReplayFile& getFile() const { return m_obFile; }
    /// First frame whose state differed from the recording (0: none so far).
    uint32_t getDivergenceFrame() const { return m_nDivergence; }
    /// The summary of the session so far (one JSON object).
    std::string summaryLine() const;
    /// The recorded inputs a replay has not handed over yet.
    std::size_t pendingEvents() const;

    /// The game's state as a 16-bit checksum: scene, archive figures and, during a run, the
    /// hero, the enemies, the articles and the run's counters.
    static uint16_t stateChecksum();
    /// Digest of the game's data tables as the assets hold them.
    static std::string dataDigest();
    /// Version of the game written into recordings.
    static const char* gameVersion();

    // TouchObserver / KeypadObserver: inputs as the dispatchers get them.
    void onTouchInput(Phase phase, int id, zen::Vec2& point) override;
    void onKeyInput(bool back) override;

    /// Use the create functions; public for the engine's two-phase construction.
    CReplaySession() = default;

private:
    /// Stamps and keeps one input (recording only).
    void record(CReplayFile::Kind kind, int id = 0, int32_t qx = 0, int32_t qy = 0);
    /// Hands over every input of the current frame (replay only).
    void dispatchDueEvents();
    /// The next recorded answer (replay only): true for yes; no (logged) when there is none.
    bool nextAnswer();
    /// Copies what the summary reports from the game as it is now.
    void observe();

    Mode m_eMode = MODE_RECORD;
    std::string m_strPath;              ///< where a recording goes / the replay's name
    Host* m_pHost = nullptr;            ///< the host's half of a replay
    bool m_bStarted = false;            ///< hooked into the frames
    bool m_bOwnsClock = false;          ///< the session's clock is installed
    bool m_bInFrame = false;            ///< between the two hooks of a frame
    uint32_t m_nFrame = 0;              ///< frames begun
    uint32_t m_nDivergence = 0;         ///< first differing frame (0: none)
    int64_t m_nLastClock = 0;           ///< clock reading after the previous frame, microseconds
    bool m_bClockJumped = false;        ///< the recorded clock moved by other than one frame
    std::size_t m_nNextEvent = 0;       ///< replay: next input to hand over
    std::size_t m_nNextAnswer = 0;      ///< replay: next answer to give
    zen::ManualClock m_obClock;         ///< the clock while the session owns it
    zen::RefPtr<zen::Ref> m_pAfterHook; ///< the target of the after-frame hook
    std::string m_strReplayDir;         ///< replay: the temporary writable folder
    std::string m_strPreviousDir;       ///< replay: the writable folder before it
    CReplayFile m_obFile;               ///< the recording

    /// What the summary reports, copied every frame (no allocation).
    struct Figures {
        int scene = 0;          ///< scene tag
        bool sawRun = false;    ///< a run existed at some frame
        float distance = 0.f;   ///< run distance
        int score = 0;          ///< score from kills
        int gold = 0;           ///< gold collected
        int stage = 0;          ///< stage reached
        int monstersKilled = 0; ///< monsters scored
        int bossesKilled = 0;   ///< bosses scored
    } m_tFigures;
};
