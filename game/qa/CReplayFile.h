#pragma once
// The replay file: what a recorded session needs to be played again, and its binary form
// (documented in game/qa/README.md).

#include <cstdint>
#include <string>
#include <vector>

/// A recorded session in memory: where it started, every input with its frame, one small
/// checksum of the game's state per frame and the summary at the end. encode / decode turn it
/// into the file's bytes and back; decode refuses damaged and foreign files with a reason.
class CReplayFile {
public:
    /// First bytes of every replay file.
    static constexpr char kMagic[8] = {'Z', 'R', 'R', 'E', 'P', 'L', 'A', 'Y'};
    /// Version of the format written; older or newer versions are refused.
    static constexpr uint16_t kVersion = 1;
    /// Touch coordinates are kept in steps of 1 / kTouchSteps design units.
    static constexpr float kTouchSteps = 8.f;
    /// Largest part a file may declare (a damaged length is refused before it is read), bytes.
    static constexpr uint32_t kMaxPart = 64u << 20;
    /// The head byte of an input: kind in the low bits, a same-finger flag, frames since the
    /// input before in the top bits (kFrameEscape: a varint of them follows).
    static constexpr uint8_t kKindMask = 0x0f;
    static constexpr uint8_t kSameFinger = 0x10;
    static constexpr int kFrameShift = 5;
    static constexpr uint32_t kFrameEscape = 7;

    /// What an input was.
    enum Kind : uint8_t {
        TOUCH_BEGAN = 1,     ///< a finger went down
        TOUCH_MOVED = 2,     ///< a finger moved
        TOUCH_ENDED = 3,     ///< a finger went up
        TOUCH_CANCELLED = 4, ///< the system took a finger away
        KEY_BACK = 5,        ///< the back key
        KEY_MENU = 6,        ///< the menu key
        BACKGROUND = 7,      ///< the application went to the background
        FOREGROUND = 8,      ///< it came back
        ANSWER_NO = 9,       ///< the player answered a host question (dialog, charge, video) no
        ANSWER_YES = 10,     ///< … yes
        REWARD_OFFER = 11,   ///< the player asked the host for a rewarded video
    };
    /// One input.
    struct Event {
        uint32_t frame = 0; ///< frame before whose updates it is handed to the game
        Kind kind = TOUCH_BEGAN;
        int32_t id = 0; ///< finger id (touches only)
        int32_t qx = 0; ///< x in 1 / kTouchSteps design units (touches only)
        int32_t qy = 0; ///< y in 1 / kTouchSteps design units (touches only)
    };

    // ---- the header ------------------------------------------------------------------------
    std::string gameVersion;      ///< version of the game that recorded
    std::string dataDigest;       ///< digest of the data tables it ran with
    std::string firstScene;       ///< scene the session opened with ("" for the splash)
    int64_t clockStartMicros = 0; ///< wall clock at frame 0, microseconds since the epoch
    int64_t intervalMicros = 0;   ///< whole microseconds of one frame (the clock moves this or one more)
    std::string archive;          ///< the archive file the session started from ("" for none)
    std::string config;           ///< the user configuration file it started from ("" for none)
    std::string deviceIdFile;     ///< the kept device id file of the writable folder ("" for none)
    std::string summary;          ///< the session's summary at the end (one JSON object)

    // ---- the frames ------------------------------------------------------------------------
    std::vector<uint16_t> checksums; ///< the game's state after each frame, 1 for frame 1 first
    std::vector<uint8_t> clockExtra; ///< per frame: 1 when the clock moved one microsecond more
    std::vector<Event> events;       ///< every input in order

    /// Number of frames recorded.
    uint32_t frameCount() const { return static_cast<uint32_t>(checksums.size()); }

    /// The file's bytes.
    std::string encode() const;
    /// Reads `bytes` into `out`; false with a one-sentence reason in `error` for a file that is
    /// not a replay, of another version, cut short or damaged.
    static bool decode(const std::string& bytes, CReplayFile& out, std::string& error);

    /// 64-bit FNV-1a of `bytes` as 16 hex digits.
    static std::string digest(const std::string& bytes);
    /// A coordinate in design units as kept in the file.
    static int32_t quantize(float v);
    /// A kept coordinate in design units.
    static float unquantize(int32_t q) { return static_cast<float>(q) / kTouchSteps; }
};
