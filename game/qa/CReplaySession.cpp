/*
 * Makes a run repeatable by bracketing each frame with two hooks: the first sets the clock, the
 * last hashes the game state. While recording, observer callbacks and the static note functions
 * push events stamped with a frame number into m_obFile. While replaying, two cursors walk that
 * same event list, one handing over inputs as they fall due and one answering host questions.
 * installFromFlags puts a started session into a process-wide slot; finishInstalled empties the
 * slot, stops the session and turns its verdict into an exit code.
 */
#include "game/qa/CReplaySession.h"
#include "game/qa/AutoPilotSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/qa/CAutoPilot.h"
#include "game/qa/CAutoPilotClosing.h"
#include "game/run/CArticle.h"
#include "game/run/CBoss.h"
#include "game/run/CMissile.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"

#ifndef ZR_GAME_VERSION
// A build that does not define the version records this fallback. A version mismatch on replay is
// only logged, so such recordings still play.
#define ZR_GAME_VERSION "dev"
#endif

namespace {

// The slot owns a reference, which keeps the session alive after the autorelease pool drops its
// own. It is returned by reference so that callers can replace or clear it.
zen::RefPtr<CReplaySession>& installed()
{
    static zen::RefPtr<CReplaySession> session;
    return session;
}

// These names are appended directly to the writable path, so that path has to end in a separator.
constexpr const char* kArchiveFile = "archive.dat";
constexpr const char* kConfigFile = "config.json";
// Where the desktop keeps a device id made at random (on machines without a machine id); the
// archive is bound to it.
constexpr const char* kDeviceIdFile = "device_id";
// The data tables whose digest a recording keeps.
constexpr const char* kDataTables[] = {
    "game/data/global.json",        "game/data/attribute.json",      "game/data/stage.json",
    "game/data/monster.json",       "game/data/monster_wave.json",   "game/data/boss.json",
    "game/data/boss_attack.json",   "game/data/boss_rank.json",      "game/data/article.json",
    "game/data/exp.json",           "game/data/pet_exp.json",        "game/data/advance.json",
    "game/data/pet.json",           "game/data/pet_gen.json",        "game/data/shop.json",
    "game/data/pet_introduce.json", "game/data/attr_introduce.json", "game/data/pet_type_introduce.json",
};

// When the file cannot be opened, `bytes` stays as it was. start() ignores the result for this
// reason: a save file that does not exist yet leaves its field empty, and the replay then writes
// no such file.
bool readWhole(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Folds values into a 32-bit FNV-1a hash.
class StateHash {
public:
    // Feeds the bytes as they lie in memory, so the order of the calls matters as much as the
    // values: swapping two calls changes the hash.
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h_ ^= bytes[i];
            h_ *= 16777619u;
        }
    }
    void add(int v) { add(&v, sizeof v); }
    void add(float v)
    {
        // -0 and 0 are the same state.
        if (v == 0.f)
            v = 0.f;
        add(&v, sizeof v);
    }
    void add(const zen::Vec2& p)
    {
        add(p.x);
        add(p.y);
    }
    // Folds the upper half into the lower so that all 32 bits count in the 16 kept. For example
    // 0x12345678 gives 0x5678 ^ 0x1234 = 0x444C.
    uint16_t folded() const { return static_cast<uint16_t>(h_ ^ (h_ >> 16)); }

private:
    uint32_t h_ = 2166136261u;
};

// The result becomes part of the summary text, which finish() compares as a whole string. Adding
// or renaming a key here makes earlier recordings report a difference.
zen::Json archiveJson(const CAutoPilotClosing::ArchiveFigures& f)
{
    zen::Json j = zen::Json::object();
    j["gold"] = f.gold;
    j["diamond"] = f.diamond;
    j["high_score"] = f.highScore;
    j["high_distance"] = f.highDistance;
    j["hero_level"] = f.heroLevel;
    j["hero_exp"] = f.heroExp;
    return j;
}

} // namespace

// ---- installation ------------------------------------------------------------------------

bool CReplaySession::installFromFlags(const std::map<std::string, std::string>& flags, Host* host)
{
    // The presence of the flag decides, not its value, so that a flag given without a file name
    // reaches the error below instead of being ignored.
    const bool recording = flags.count("record") != 0;
    const bool replaying = flags.count("replay") != 0;
    if (!recording && !replaying)
        return true;
    if (recording && replaying) {
        zen::log("--record and --replay cannot go together.");
        return false;
    }
    const std::string path = flags.at(recording ? "record" : "replay");
    if (path.empty()) {
        zen::log("--%s needs a file name.", recording ? "record" : "replay");
        return false;
    }
    zen::RefPtr<CReplaySession> session;
    if (recording) {
        session = createRecorder(path);
    } else {
        if (flags.count("autoplay") || flags.count("autoplay-menus")) {
            zen::log("--replay plays the recorded inputs; it cannot go with --autoplay.");
            return false;
        }
        std::string bytes;
        if (!readWhole(path, bytes)) {
            zen::log("Cannot read the replay %s.", path.c_str());
            return false;
        }
        // The file is decoded completely before a session exists, so a bad replay is refused with
        // the writable folder, the clock and the dispatchers untouched.
        CReplayFile file;
        std::string error;
        if (!CReplayFile::decode(bytes, file, error)) {
            zen::log("Cannot replay %s: %s", path.c_str(), error.c_str());
            return false;
        }
        session = createPlayer(file, path);
    }
    if (!session)
        return false;
    // Only a recording takes the scene from the flags; a replay keeps the firstScene that came
    // with its file.
    if (auto it = flags.find("scene"); recording && it != flags.end())
        session->m_obFile.firstScene = it->second;
    // The old session has to let go of the clock before the new one takes it. stop() resets the
    // global clock source, so stopping the old one after start() would remove the new session's
    // clock. The old session is stopped but not finished: a recording replaced here is not
    // written.
    if (installed())
        installed()->stop();
    installed() = session;
    session->start(host);
    return true;
}

CReplaySession* CReplaySession::getInstalled()
{
    return installed().get();
}

int CReplaySession::finishInstalled(int hostCode)
{
    // The local reference keeps the session alive while the slot is cleared. From then on
    // getInstalled() returns null, so the static hooks no longer reach a session that is being
    // finished.
    zen::RefPtr<CReplaySession> session = installed();
    if (!session)
        return hostCode;
    installed() = nullptr;
    const bool ok = session->finish();
    // A failure of the host outranks the session's verdict: host code 5 with a diverged replay
    // returns 5, while host code 0 with the same replay returns 3. finish() has run by then in
    // either case, so the recording is written even when the host failed.
    if (hostCode != 0)
        return hostCode;
    if (ok)
        return 0;
    return session->getMode() == MODE_REPLAY ? kExitDiverged : 1;
}

bool CReplaySession::blocksLiveInput()
{
    CReplaySession* session = getInstalled();
    return session && session->m_bStarted && session->m_eMode == MODE_REPLAY;
}

// The mode check makes this do nothing during a replay, so a lifecycle change that the replay
// itself causes through the host is not added to the events being played.
void CReplaySession::noteLifecycle(bool background)
{
    CReplaySession* session = getInstalled();
    if (session && session->m_bStarted && session->m_eMode == MODE_RECORD)
        session->record(background ? CReplayFile::BACKGROUND : CReplayFile::FOREGROUND);
}

void CReplaySession::noteRewardOffer()
{
    CReplaySession* session = getInstalled();
    if (session && session->m_bStarted && session->m_eMode == MODE_RECORD)
        session->record(CReplayFile::REWARD_OFFER);
}

bool CReplaySession::hostAnswer(const std::function<bool()>& ask)
{
    CReplaySession* session = getInstalled();
    if (!session || !session->m_bStarted)
        return ask();
    // `ask` is not called in a replay, so no question reaches the player and the result depends on
    // the file alone.
    if (session->m_eMode == MODE_REPLAY)
        return session->nextAnswer();
    // The answer is recorded after `ask` returns, so it follows any event recorded while the
    // question was open. Replay relies on the order of the answers among themselves, not on their
    // frame.
    const bool yes = ask();
    session->record(yes ? CReplayFile::ANSWER_YES : CReplayFile::ANSWER_NO);
    return yes;
}

// ---- one session ----------------------------------------------------------------------------

CReplaySession* CReplaySession::createRecorder(const std::string& path)
{
    // A new object starts with one reference. On failure release() gives it up at once; on success
    // autorelease() defers that, so a caller that wants to keep the session must take its own
    // reference, as the RefPtr in installFromFlags does.
    auto* session = new CReplaySession();
    if (!session->initRecorder(path)) {
        session->release();
        return nullptr;
    }
    session->autorelease();
    return session;
}

CReplaySession* CReplaySession::createPlayer(const CReplayFile& file, const std::string& name)
{
    auto* session = new CReplaySession();
    if (!session->initPlayer(file, name)) {
        session->release();
        return nullptr;
    }
    session->autorelease();
    return session;
}

bool CReplaySession::initRecorder(const std::string& path)
{
    m_eMode = MODE_RECORD;
    m_strPath = path;
    // Starts from an empty file, so nothing of an earlier recording is left in the events or
    // checksums.
    m_obFile = CReplayFile();
    m_obFile.gameVersion = gameVersion();
    // Reserved now, so that steady frames of a recording allocate nothing.
    m_obFile.checksums.reserve(kReservedFrames);
    m_obFile.clockExtra.reserve(kReservedFrames);
    m_obFile.events.reserve(kReservedEvents);
    return true;
}

bool CReplaySession::initPlayer(const CReplayFile& file, const std::string& name)
{
    m_eMode = MODE_REPLAY;
    m_strPath = name;
    // The session keeps its own copy, so the caller's file may go away while the replay runs.
    m_obFile = file;
    return true;
}

// The global clock source points at the member m_obClock while the session owns the clock, so it
// has to be taken back before the members are destroyed.
CReplaySession::~CReplaySession()
{
    stop();
}

void CReplaySession::start(Host* host)
{
    // A second start() must not register the hooks twice, or a frame would be counted twice.
    if (m_bStarted)
        return;
    m_pHost = host;
    zen::FileUtils& files = zen::FileUtils::instance();
    zen::Director* director = zen::Director::getInstance();
    // Rounded down to whole microseconds; the lost fraction comes back as an extra microsecond in
    // some frames. An interval of 1/60 s is 16666.67, kept as 16666.
    const int64_t interval = static_cast<int64_t>(std::floor(director->getAnimationInterval() * 1e6));
    if (m_eMode == MODE_RECORD) {
        const std::string dir = files.getWritablePath();
        if (!dir.empty()) {
            readWhole(dir + kArchiveFile, m_obFile.archive);
            readWhole(dir + kConfigFile, m_obFile.config);
            readWhole(dir + kDeviceIdFile, m_obFile.deviceIdFile);
        }
        m_obFile.dataDigest = dataDigest();
        m_obFile.intervalMicros = interval;
        // A bot that owns the clock fixes the run by its seed; the recording keeps its readings.
        m_bOwnsClock = !CAutoPilot::getInstalled() && !CAutoPilotClosing::getInstalled();
        if (m_bOwnsClock)
            m_obClock.setMicros(zen::wallMicros());
        m_obFile.clockStartMicros = m_bOwnsClock ? m_obClock.nowMicros() : zen::wallMicros();
        // The first frame measures its clock step from here, as later frames do from the reading
        // of the frame before.
        m_nLastClock = m_obFile.clockStartMicros;
        director->getTouchDispatcher()->setObserver(this);
        director->getKeypadDispatcher()->setObserver(this);
    } else {
        // Differences in tables, version or interval only produce a message. The replay still
        // runs, and its checksums show whether the difference mattered.
        if (m_obFile.dataDigest != dataDigest())
            zen::log("The replay %s was recorded with other data tables; it will differ.", m_strPath.c_str());
        if (m_obFile.gameVersion != gameVersion())
            zen::log("The replay %s was recorded by version %s of the game, this is %s.", m_strPath.c_str(),
                     m_obFile.gameVersion.c_str(), gameVersion());
        if (m_obFile.intervalMicros != interval)
            zen::log("The replay %s was recorded at another frame interval; it will differ.", m_strPath.c_str());
        // A replay never touches the player's saves: it plays in a folder of its own.
        m_strPreviousDir = files.getWritablePath();
        std::string pattern = (std::filesystem::temp_directory_path() / "zr-replay-XXXXXX").string();
        // mkdtemp replaces the X characters inside `pattern` itself, so the string names the new
        // folder when setWritablePath reads it.
        if (::mkdtemp(pattern.data()) && files.setWritablePath(pattern)) {
            // Read back from FileUtils instead of using `pattern`, which has no separator at its
            // end, while the file names below are simply appended.
            m_strReplayDir = files.getWritablePath();
            if (!m_obFile.archive.empty())
                files.writeFileAtomically(m_strReplayDir + kArchiveFile, m_obFile.archive);
            if (!m_obFile.config.empty())
                files.writeFileAtomically(m_strReplayDir + kConfigFile, m_obFile.config);
            if (!m_obFile.deviceIdFile.empty())
                files.writeFileAtomically(m_strReplayDir + kDeviceIdFile, m_obFile.deviceIdFile);
        } else {
            zen::log("Cannot make a folder for the replay; it plays without a writable folder.");
            files.setWritablePath("");
        }
        m_bOwnsClock = true;
        // The clock is set to the recorded start before it is installed below, so code that reads
        // the time before the first frame already gets the recorded value.
        m_obClock.setMicros(m_obFile.clockStartMicros);
    }
    if (m_bOwnsClock)
        zen::setClockSource(&m_obClock);
    m_bStarted = true;
    // The returned target belongs to the after-frame hook. stop() needs it to unschedule that hook
    // along with this one.
    m_pAfterHook = autopilot::scheduleAroundFrame(this, zen::toSelSchedule(&CReplaySession::beforeFrame),
                                                  kBeforePriority, kAfterPriority);
}

void CReplaySession::stop()
{
    // The destructor, finish() and installFromFlags all call this, so repeated calls must do
    // nothing. Without the check a later call could reset a clock source that another session has
    // installed since.
    if (!m_bStarted)
        return;
    m_bStarted = false;
    autopilot::unscheduleAroundFrame(this, m_pAfterHook);
    zen::Director* director = zen::Director::getInstance();
    // Another observer may have taken the place in the meantime; it is cleared only when it is
    // still this session.
    if (director->getTouchDispatcher()->getObserver() == this)
        director->getTouchDispatcher()->setObserver(nullptr);
    if (director->getKeypadDispatcher()->getObserver() == this)
        director->getKeypadDispatcher()->setObserver(nullptr);
    if (m_bOwnsClock)
        zen::setClockSource(nullptr);
    m_bOwnsClock = false;
}

bool CReplaySession::finish()
{
    // stop() clears m_bStarted, so the value is saved first for the check that decides whether
    // there is a verdict to print.
    const bool wasStarted = m_bStarted;
    stop();
    if (m_eMode == MODE_RECORD) {
        // The summary is made at the end because it counts the frames and reads the archive as the
        // run left it. It has to be in the file before encode().
        m_obFile.summary = summaryLine();
        if (m_bClockJumped)
            zen::log("The clock jumped during the recording; its replay will differ.");
        if (m_strPath.empty())
            return true;
        if (!zen::FileUtils::instance().writeFileAtomically(m_strPath, m_obFile.encode())) {
            zen::log("Cannot write the replay %s.", m_strPath.c_str());
            return false;
        }
        return true;
    }
    const std::string replayed = summaryLine();
    // Both tests are needed. A replay that ends early can match in every frame it ran and still
    // differ: 400 frames against 600 recorded give different "frames" values in the summary.
    const bool same = m_nDivergence == 0 && replayed == m_obFile.summary;
    if (!m_strReplayDir.empty()) {
        // The error_code overload reports a failed deletion through `ec` instead of throwing, so
        // the earlier writable folder is put back in any case. Clearing the path afterwards keeps
        // a second finish() from repeating this.
        std::error_code ec;
        std::filesystem::remove_all(m_strReplayDir, ec);
        zen::FileUtils::instance().setWritablePath(m_strPreviousDir);
        m_strReplayDir.clear();
    }
    // A replay that was never started and ran no frame has nothing to report, so it returns its
    // result without printing.
    if (!wasStarted && m_nFrame == 0)
        return same;
    if (same) {
        std::printf("Replay %s: the same run over %u frames: %s\n", m_strPath.c_str(), m_nFrame, replayed.c_str());
    } else {
        std::printf("Replay %s differs", m_strPath.c_str());
        if (m_nDivergence)
            std::printf(" from frame %u on", m_nDivergence);
        std::printf(".\n  recorded: %s\n  replayed: %s\n", m_obFile.summary.c_str(), replayed.c_str());
    }
    std::fflush(stdout);
    return same;
}

// ---- the frame -----------------------------------------------------------------------------

void CReplaySession::beforeFrame(float)
{
    // Frames count from 1, which leaves 0 free to mean "none" in m_nDivergence. The per-frame
    // arrays start at 0, hence the index m_nFrame - 1 below.
    ++m_nFrame;
    m_bInFrame = true;
    if (m_eMode == MODE_RECORD) {
        if (m_bOwnsClock) {
            // Whole frames from the start, so the reading does not drift by rounding.
            const double interval = zen::Director::getInstance()->getAnimationInterval();
            // At 1/60 s the readings after the start are 16667, 33333 and 50000 microseconds, so
            // the steps are 16667, 16666 and 16667. Against the stored interval of 16666 the
            // extras are 1, 0 and 1, which is all the file needs to rebuild them.
            m_obClock.setMicros(m_obFile.clockStartMicros +
                                std::llround(static_cast<double>(m_nFrame) * interval * 1e6));
        }
        return;
    }
    const std::size_t index = m_nFrame - 1;
    // The clock moves before the events are handed over, so that input handlers read the time of
    // this frame. Past the end of the recording the clock stands still.
    if (index < m_obFile.clockExtra.size())
        m_obClock.setMicros(m_obClock.nowMicros() + m_obFile.intervalMicros + m_obFile.clockExtra[index]);
    dispatchDueEvents();
}

void CReplaySession::afterFrame(float)
{
    m_bInFrame = false;
    // Runs before the replay can end the director below, so the summary also covers the last
    // frame.
    observe();
    const uint16_t sum = stateChecksum();
    if (m_eMode == MODE_RECORD) {
        // The bots set the clock at the start of a frame; what the frame read is the reading now.
        const int64_t now = zen::wallMicros();
        const int64_t extra = now - m_nLastClock - m_obFile.intervalMicros;
        // A step made of whole rounded frames can exceed the stored interval by 0 or 1
        // microsecond. Any other value does not fit the per-frame entry, is stored as 0 and sets
        // the flag that makes finish() log a warning.
        if (extra != 0 && extra != 1)
            m_bClockJumped = true;
        m_nLastClock = now;
        m_obFile.checksums.push_back(sum);
        m_obFile.clockExtra.push_back(extra == 1 ? 1 : 0);
        return;
    }
    const std::size_t index = m_nFrame - 1;
    // Only the first difference is kept, since one changed state usually carries on into the
    // frames after it. Frames beyond the recorded checksums are not compared.
    if (index < m_obFile.checksums.size() && m_obFile.checksums[index] != sum && m_nDivergence == 0) {
        m_nDivergence = m_nFrame;
        zen::log("The replay %s differs from frame %u on.", m_strPath.c_str(), m_nFrame);
    }
    // Ends the game once the last recorded frame has been run and compared. finish() gives the
    // verdict later.
    if (m_nFrame >= m_obFile.frameCount())
        zen::Director::getInstance()->end();
}

void CReplaySession::dispatchDueEvents()
{
    zen::Director* director = zen::Director::getInstance();
    zen::TouchDispatcher* touches = director->getTouchDispatcher();
    zen::KeypadDispatcher* keys = director->getKeypadDispatcher();
    const auto& events = m_obFile.events;
    // The events are in the order they were recorded, so their frames do not decrease and one
    // cursor is enough. Several events of one frame go out in that order, such as a touch that
    // begins and ends within it.
    while (m_nNextEvent < events.size() && events[m_nNextEvent].frame <= m_nFrame) {
        // The cursor moves on before the event is handed over, so a handler that leads back here
        // cannot deliver it twice. The reference stays valid because a replay adds nothing to the
        // events.
        const CReplayFile::Event& e = events[m_nNextEvent++];
        const zen::Vec2 at{CReplayFile::unquantize(e.qx), CReplayFile::unquantize(e.qy)};
        switch (e.kind) {
        case CReplayFile::TOUCH_BEGAN:
            touches->touchBegan(e.id, at);
            break;
        case CReplayFile::TOUCH_MOVED:
            touches->touchMoved(e.id, at);
            break;
        case CReplayFile::TOUCH_ENDED:
            touches->touchEnded(e.id, at);
            break;
        case CReplayFile::TOUCH_CANCELLED:
            touches->touchCancelled(e.id, at);
            break;
        case CReplayFile::KEY_BACK:
            keys->keyBackClicked();
            break;
        case CReplayFile::KEY_MENU:
            keys->keyMenuClicked();
            break;
        case CReplayFile::BACKGROUND:
        case CReplayFile::FOREGROUND:
            // A replay without a host, for which start() accepts null, drops these events and goes
            // on.
            if (m_pHost)
                m_pHost->replayLifecycle(e.kind == CReplayFile::BACKGROUND);
            break;
        case CReplayFile::REWARD_OFFER:
            if (m_pHost)
                m_pHost->replayRewardOffer();
            break;
        case CReplayFile::ANSWER_NO:
        case CReplayFile::ANSWER_YES:
            break; // given when the host asks (nextAnswer)
        }
    }
}

bool CReplaySession::nextAnswer()
{
    const auto& events = m_obFile.events;
    // Answers share the list with the inputs but have a cursor of their own, because the host may
    // ask before or after dispatchDueEvents has passed them. With the events touch, yes, touch,
    // no, the first question skips one entry and gets yes; the second skips one more and gets no.
    while (m_nNextAnswer < events.size() && events[m_nNextAnswer].kind != CReplayFile::ANSWER_YES &&
           events[m_nNextAnswer].kind != CReplayFile::ANSWER_NO)
        ++m_nNextAnswer;
    if (m_nNextAnswer >= events.size()) {
        zen::log("The replay %s has no answer left for the host's question; answering no.", m_strPath.c_str());
        return false;
    }
    return events[m_nNextAnswer++].kind == CReplayFile::ANSWER_YES;
}

std::size_t CReplaySession::pendingEvents() const
{
    // Answers count as well until the input cursor has passed them. The min keeps the unsigned
    // subtraction from wrapping below zero.
    return m_obFile.events.size() - std::min(m_nNextEvent, m_obFile.events.size());
}

void CReplaySession::onTouchInput(Phase phase, int id, zen::Vec2& point)
{
    if (!m_bStarted || m_eMode != MODE_RECORD)
        return;
    // The game gets the touch as the file keeps it, so the replay hands it exactly the same.
    const int32_t qx = CReplayFile::quantize(point.x);
    const int32_t qy = CReplayFile::quantize(point.y);
    // `point` is a reference into the dispatcher's call, so writing it changes what the game
    // receives. Without this the recorded run would use finer coordinates than its replay and the
    // two could drift apart.
    point = zen::Vec2{CReplayFile::unquantize(qx), CReplayFile::unquantize(qy)};
    // Indexed by the phase, so the order here must follow the Phase enum of TouchObserver.
    static constexpr CReplayFile::Kind kinds[] = {CReplayFile::TOUCH_BEGAN, CReplayFile::TOUCH_MOVED,
                                                  CReplayFile::TOUCH_ENDED, CReplayFile::TOUCH_CANCELLED};
    record(kinds[phase], id, qx, qy);
}

void CReplaySession::onKeyInput(bool back)
{
    if (m_bStarted && m_eMode == MODE_RECORD)
        record(back ? CReplayFile::KEY_BACK : CReplayFile::KEY_MENU);
}

void CReplaySession::record(CReplayFile::Kind kind, int id, int32_t qx, int32_t qy)
{
    CReplayFile::Event e;
    // Input between two frames is handed over before the next one's updates.
    e.frame = m_bInFrame ? m_nFrame : m_nFrame + 1;
    e.kind = kind;
    e.id = id;
    e.qx = qx;
    e.qy = qy;
    m_obFile.events.push_back(e);
}

// ---- the state and the summary -------------------------------------------------------------

uint16_t CReplaySession::stateChecksum()
{
    StateHash h;
    h.add(static_cast<int>(CSceneManager::sharedManager()->getCurrentSceneTag()));
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    h.add(archive->getGold());
    h.add(archive->getDiamond());
    h.add(archive->getPower());
    // Outside a run the scene tag and the archive figures are the whole state.
    CObjectManager* run = autopilot::runInProgress();
    if (!run)
        return h.folded();
    h.add(run->getDistance());
    h.add(run->getScore());
    h.add(run->getGold());
    h.add(run->getStage());
    h.add(run->getWaveIndex());
    CPlayer* hero = run->getPlayer();
    h.add(hero->getPosition());
    h.add(static_cast<int>(hero->getState()));
    for (const auto& monster : run->getMonsters()) {
        // Hidden objects are left out, so what they still hold does not affect the comparison. The
        // visible ones are hashed in list order, which therefore has to be the same in both runs.
        if (!monster->isVisible())
            continue;
        h.add(monster->getPosition());
        h.add(monster->getHp());
    }
    for (const auto& missile : run->getMissiles()) {
        if (missile->isVisible())
            h.add(missile->getPosition());
    }
    for (const auto& article : run->getArticles()) {
        if (article->isVisible())
            h.add(article->getPosition());
    }
    if (CBoss* boss = run->getBoss()) {
        h.add(static_cast<int>(boss->getBossState()));
        h.add(boss->getHp());
        h.add(boss->getPosition());
    }
    return h.folded();
}

void CReplaySession::observe()
{
    m_tFigures.scene = static_cast<int>(CSceneManager::sharedManager()->getCurrentSceneTag());
    CObjectManager* run = autopilot::runInProgress();
    // Without a run the figures of the last one stay in place, so a session that ends in a menu
    // still reports the run before it. The scene tag is updated either way.
    if (!run)
        return;
    m_tFigures.sawRun = true;
    m_tFigures.distance = run->getDistance();
    m_tFigures.score = run->getScore();
    m_tFigures.gold = run->getGold();
    m_tFigures.stage = run->getStage();
    m_tFigures.monstersKilled = run->getMonstersKilled();
    m_tFigures.bossesKilled = run->getBossesKilled();
}

// The recorded and the replayed text are compared character by character, so this must depend on
// nothing but the run, with no file names or real time in it.
std::string CReplaySession::summaryLine() const
{
    zen::Json summary = zen::Json::object();
    summary["frames"] = m_nFrame;
    summary["scene"] = m_tFigures.scene;
    if (m_tFigures.sawRun) {
        zen::Json run = zen::Json::object();
        // Rounded to two decimals to keep the text short: 1234.567 becomes 123456.7, then 123457,
        // then 1234.57. The checksum still hashes the unrounded distance.
        run["distance"] = static_cast<double>(std::llround(m_tFigures.distance * 100.0)) / 100.0;
        run["score"] = m_tFigures.score;
        run["gold"] = m_tFigures.gold;
        run["stage"] = m_tFigures.stage;
        run["monsters_killed"] = m_tFigures.monstersKilled;
        run["bosses_killed"] = m_tFigures.bossesKilled;
        summary["run"] = run;
    }
    summary["archive"] = archiveJson(CAutoPilotClosing::readArchive());
    return summary.dump();
}

std::string CReplaySession::dataDigest()
{
    zen::FileUtils& files = zen::FileUtils::instance();
    std::string all;
    for (const char* table : kDataTables) {
        std::string bytes;
        files.getContents(table, bytes);
        // The table's path goes in front of its bytes, so content that moves from one table to
        // another changes the digest. The order of kDataTables counts too: rearranging the list
        // gives another digest for the same data.
        all += table;
        all += '\n';
        all += bytes;
    }
    return CReplayFile::digest(all);
}

const char* CReplaySession::gameVersion()
{
    return ZR_GAME_VERSION;
}
