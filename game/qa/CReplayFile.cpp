/*
 * Turns a recorded session into one byte string and back, with helpers that write and a
 * bounds-checked cursor that reads. Encoding lays down magic, version, flags, four length-prefixed
 * parts, the per-frame checksums and clock bits, the packed input stream and last a checksum over
 * all of it. Decoding goes through the same order, but tests magic, version and checksum before it
 * parses any part. The input stream is delta-coded, so both loops must carry the same running
 * frame, finger id and position; a change to one side needs the same change in the other and a new
 * version.
 */
#include "game/qa/CReplayFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/io/Json.h"

namespace {

// 32-bit FNV-1a. The cast to unsigned char makes bytes from 0x80 up hash alike whether plain char
// is signed or not.
uint32_t fnv32(const char* data, std::size_t size)
{
    uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 16777619u;
    }
    return h;
}

// Low byte first, whatever the byte order of the machine; Reader::u16 puts it together the same
// way.
void putU16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void putU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
// Zero still takes one byte.
void putVarint(std::string& out, uint64_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Zigzag folds the sign into the lowest bit, so small values of either sign stay short: 0, -1, 1,
// -2 become 0, 1, 2, 3. One byte covers -64 to 63.
void putSigned(std::string& out, int64_t v)
{
    putVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

void putPart(std::string& out, const std::string& part)
{
    putU32(out, static_cast<uint32_t>(part.size()));
    out += part;
}

// Relies on the four touch kinds being contiguous in the enum; a kind put between them would be
// coded with an id and a position.
bool isTouch(CReplayFile::Kind kind)
{
    return kind >= CReplayFile::TOUCH_BEGAN && kind <= CReplayFile::TOUCH_CANCELLED;
}

// Reads the file front to back; every read checks what is left, so a cut file fails cleanly.
class Reader {
public:
    Reader(const char* data, std::size_t size) : data_(data), size_(size) {}
    bool u16(uint16_t& v)
    {
        // Subtracting is sound here because pos_ never passes size_; a sum such as pos_ + n could
        // wrap for a large n.
        if (size_ - pos_ < 2)
            return false;
        v = static_cast<uint16_t>(byte(0) | (byte(1) << 8));
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t& v)
    {
        if (size_ - pos_ < 4)
            return false;
        v = byte(0) | (byte(1) << 8) | (byte(2) << 16) | (static_cast<uint32_t>(byte(3)) << 24);
        pos_ += 4;
        return true;
    }
    bool bytes(std::size_t n, std::string& out)
    {
        if (size_ - pos_ < n)
            return false;
        out.assign(data_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool part(std::string& out)
    {
        uint32_t n = 0;
        // The limit is tested before the bytes are copied, so a damaged length leads to no
        // allocation.
        return u32(n) && n <= CReplayFile::kMaxPart && bytes(n, out);
    }
    bool varint(uint64_t& v)
    {
        v = 0;
        // Ten bytes at most, the last at shift 63; a tenth byte that still asks for more makes the
        // read fail.
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos_ >= size_)
                return false;
            const uint32_t b = byte(0);
            ++pos_;
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool signedVarint(int64_t& v)
    {
        uint64_t u = 0;
        if (!varint(u))
            return false;
        // Undoes the zigzag: an odd u flips all bits of its half, so 3 gives 1 ^ -1 = -2, and 4
        // gives 2.
        v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
        return true;
    }
    std::size_t pos() const { return pos_; }
    bool atEnd() const { return pos_ == size_; }

private:
    // Does no bounds check of its own; callers test what is left first. Going through unsigned
    // char keeps 0x80 and above from sign-extending into the higher bytes.
    uint32_t byte(std::size_t at) const { return static_cast<unsigned char>(data_[pos_ + at]); }
    const char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

bool fitsInt32(int64_t v)
{
    return v >= INT32_MIN && v <= INT32_MAX;
}

} // namespace

std::string CReplayFile::digest(const std::string& bytes)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen digits and the terminating null; the zero padding keeps the length fixed for small
    // values.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// Rounds to the nearest step, so 10.3 becomes 82 and reads back as 10.25. NaN and infinities give
// 0, and the clamp comes before the cast because converting an out-of-range double is undefined.
int32_t CReplayFile::quantize(float v)
{
    if (!std::isfinite(v))
        return 0;
    const double q = std::nearbyint(static_cast<double>(v) * kTouchSteps);
    return static_cast<int32_t>(q < INT32_MIN ? INT32_MIN : (q > INT32_MAX ? INT32_MAX : q));
}

std::string CReplayFile::encode() const
{
    zen::Json header = zen::Json::object();
    header["game_version"] = gameVersion;
    header["data_digest"] = dataDigest;
    header["first_scene"] = firstScene;
    header["clock_start_us"] = clockStartMicros;
    header["interval_us"] = intervalMicros;
    header["archive_digest"] = archive.empty() ? std::string() : digest(archive);
    header["device_id_file"] = deviceIdFile;

    std::string out(kMagic, sizeof kMagic);
    putU16(out, kVersion);
    putU16(out, 0);
    putPart(out, header.dump());
    putPart(out, archive);
    putPart(out, config);
    putPart(out, summary);

    const uint32_t frames = frameCount();
    putU32(out, frames);
    for (uint16_t sum : checksums)
        putU16(out, sum);
    // One bit a frame, lowest bit first, rounded up to whole bytes: 10 frames take 2 bytes, and
    // frame index 9 is bit 1 of the second. Frames that clockExtra does not cover stay 0.
    std::string bits((frames + 7) / 8, '\0');
    for (uint32_t i = 0; i < frames && i < clockExtra.size(); ++i) {
        if (clockExtra[i])
            bits[i / 8] = static_cast<char>(bits[i / 8] | (1 << (i % 8)));
    }
    out += bits;

    // One byte heads each input: the kind, whether it is the same finger as the touch before, and
    // the frames since the input before (kFrameEscape: a varint follows). A finger that drags
    // every frame then costs three bytes a frame.
    std::string stream;
    uint32_t lastFrame = 0;
    int32_t lastX = 0, lastY = 0, lastId = 0;
    bool anyTouch = false;
    for (const Event& e : events) {
        // Events must be in frame order: the subtraction is unsigned, so a step back would wrap to
        // a huge delta.
        const uint32_t delta = e.frame - lastFrame;
        lastFrame = e.frame;
        const bool touch = isTouch(e.kind);
        // anyTouch matters for the first touch: its id may be 0, equal to the initial lastId, and
        // still has to be written.
        const bool sameFinger = touch && anyTouch && e.id == lastId;
        // Deltas 0 to 6 fit in the head; 7 is the escape itself, so a delta of exactly 7 also goes
        // into a varint. A move by the same finger one frame later has the head 2 | 0x10 | (1 <<
        // 5) = 0x32.
        const uint32_t inHead = delta < kFrameEscape ? delta : kFrameEscape;
        stream.push_back(static_cast<char>(e.kind | (sameFinger ? kSameFinger : 0) | (inHead << kFrameShift)));
        if (inHead == kFrameEscape)
            putVarint(stream, delta);
        if (touch) {
            // Fingers move a little at a time: deltas from the last touch keep the stream small.
            if (!sameFinger)
                putSigned(stream, e.id);
            // The base is the last touch of any finger, not of this one, so a change of finger
            // writes the jump between the two.
            putSigned(stream, static_cast<int64_t>(e.qx) - lastX);
            putSigned(stream, static_cast<int64_t>(e.qy) - lastY);
            lastX = e.qx;
            lastY = e.qy;
            lastId = e.id;
            anyTouch = true;
        }
    }
    putPart(out, stream);
    // Must come last, as it covers every byte before it, magic included.
    putU32(out, fnv32(out.data(), out.size()));
    return out;
}

bool CReplayFile::decode(const std::string& bytes, CReplayFile& out, std::string& error)
{
    // Clears what the caller had; after a failure out may hold the parts read so far, so use it
    // only when true is returned.
    out = CReplayFile();
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "It is not a Zenith Run replay.";
        return false;
    }
    Reader in(bytes.data(), bytes.size());
    std::string skipped;
    uint16_t version = 0, flags = 0;
    if (!in.bytes(sizeof kMagic, skipped) || !in.u16(version) || !in.u16(flags)) {
        error = "The replay is cut short.";
        return false;
    }
    // Tested before the checksum, so that a file of another version is reported as such and not as
    // damaged.
    if (version != kVersion) {
        error = "The replay has format version " + std::to_string(version) + "; this game reads version " +
                std::to_string(kVersion) + ".";
        return false;
    }
    if (bytes.size() < 4 + in.pos()) {
        error = "The replay is cut short.";
        return false;
    }
    const std::size_t body = bytes.size() - 4;
    Reader tail(bytes.data() + body, 4);
    uint32_t stored = 0;
    tail.u32(stored);
    if (stored != fnv32(bytes.data(), body)) {
        error = "The replay is damaged (its checksum does not match).";
        return false;
    }
    // Ends before the stored checksum, so no part can run into it. The skip covers the magic plus
    // two bytes each of version and flags.
    Reader r(bytes.data(), body);
    r.bytes(sizeof kMagic + 4, skipped);
    std::string headerText, stream;
    uint32_t frames = 0;
    if (!r.part(headerText) || !r.part(out.archive) || !r.part(out.config) || !r.part(out.summary) || !r.u32(frames) ||
        frames > kMaxPart) {
        error = "The replay is damaged (a part runs past its end).";
        return false;
    }
    zen::Json header;
    if (!zen::parseJson(headerText, header) || !header.is_object()) {
        error = "The replay is damaged (its header is not JSON).";
        return false;
    }
    out.gameVersion = zen::jsonGetString(header, "game_version", "");
    out.dataDigest = zen::jsonGetString(header, "data_digest", "");
    out.firstScene = zen::jsonGetString(header, "first_scene", "");
    out.deviceIdFile = zen::jsonGetString(header, "device_id_file", "");
    // Missing texts fall back to "", but a missing or non-integer clock value fails the file, as
    // does an interval that is not positive.
    auto number = [&](const char* key, int64_t& v) {
        auto it = header.find(key);
        if (it == header.end() || !it->is_number_integer())
            return false;
        v = it->get<int64_t>();
        return true;
    };
    if (!number("clock_start_us", out.clockStartMicros) || !number("interval_us", out.intervalMicros) ||
        out.intervalMicros <= 0) {
        error = "The replay is damaged (its header lacks the clock).";
        return false;
    }
    out.checksums.resize(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        if (!r.u16(out.checksums[i])) {
            error = "The replay is damaged (its frames run past its end).";
            return false;
        }
    }
    std::string bits;
    // The body must be used up exactly; bytes left after the input stream count as damage.
    if (!r.bytes((frames + 7) / 8, bits) || !r.part(stream) || !r.atEnd()) {
        error = "The replay is damaged (its frames run past its end).";
        return false;
    }
    out.clockExtra.resize(frames);
    for (uint32_t i = 0; i < frames; ++i)
        out.clockExtra[i] = (static_cast<unsigned char>(bits[i / 8]) >> (i % 8)) & 1;

    Reader ev(stream.data(), stream.size());
    uint64_t frame = 0;
    int64_t x = 0, y = 0, lastId = 0;
    bool anyTouch = false;
    while (!ev.atEnd()) {
        std::string headByte;
        ev.bytes(1, headByte);
        const auto head = static_cast<uint8_t>(headByte[0]);
        const uint8_t kind = head & kKindMask;
        const bool sameFinger = (head & kSameFinger) != 0;
        uint64_t delta = static_cast<uint64_t>(head >> kFrameShift);
        if (delta == kFrameEscape && !ev.varint(delta)) {
            error = "The replay is damaged (an input is cut short).";
            return false;
        }
        frame += delta;
        Event e;
        // Frame frames + 1 is allowed: an input belongs to the frame whose updates follow it, so
        // one that came after the last recorded frame carries the next number. The same-finger
        // flag needs an earlier touch to refer to.
        if (kind < TOUCH_BEGAN || kind > REWARD_OFFER || frame > static_cast<uint64_t>(frames) + 1 ||
            (sameFinger && (!isTouch(static_cast<Kind>(kind)) || !anyTouch))) {
            error = "The replay is damaged (an input is of no known kind or after the last frame).";
            return false;
        }
        e.frame = static_cast<uint32_t>(frame);
        e.kind = static_cast<Kind>(kind);
        if (isTouch(e.kind)) {
            // id starts as the last finger's and is read from the stream only when the flag is
            // off, mirroring encode.
            int64_t id = lastId, dx = 0, dy = 0;
            if ((!sameFinger && !ev.signedVarint(id)) || !ev.signedVarint(dx) || !ev.signedVarint(dy) ||
                !fitsInt32(id) || !fitsInt32(x + dx) || !fitsInt32(y + dy)) {
                error = "The replay is damaged (a touch is cut short).";
                return false;
            }
            lastId = id;
            anyTouch = true;
            x += dx;
            y += dy;
            e.id = static_cast<int32_t>(id);
            e.qx = static_cast<int32_t>(x);
            e.qy = static_cast<int32_t>(y);
        }
        out.events.push_back(e);
    }
    return true;
}
