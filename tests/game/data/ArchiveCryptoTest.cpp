// The archive cipher: XXTEA framing, the length-word check and the file envelope.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/ArchiveCrypto.h"

namespace {

// Wheeler and Needham's reference block routine (n > 1 encrypts, n < -1 decrypts), kept
// as they published it so that our framing is checked against an independent cipher core.
#define REF_DELTA 0x9e3779b9
// Uses y, z, sum, p, e and key of the function around it, so it works only inside referenceBtea.
// Shifts bind tighter than ^, so z >> 5 ^ y << 2 means (z >> 5) ^ (y << 2).
#define REF_MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)))
// Works in place on n words of 32 bits. With n of -1, 0 or 1 neither branch runs and the block
// stays as it is.
void referenceBtea(uint32_t* v, int n, const uint32_t key[4])
{
    uint32_t y, z, sum;
    unsigned p, rounds, e;
    if (n > 1) {
        // Integer division, so short blocks get more rounds: 3 words give 6 + 17 = 23, and 17
        // words give 6 + 3 = 9.
        rounds = 6 + 52 / n;
        sum = 0;
        // The block is treated as a ring, so the left neighbour of the first word is the last one.
        z = v[n - 1];
        do {
            sum += REF_DELTA;
            e = (sum >> 2) & 3;
            for (p = 0; p < static_cast<unsigned>(n - 1); p++) {
                y = v[p + 1];
                // The macro reads the old z; only then does z take the new word, ready for the
                // next position.
                z = v[p] += REF_MX;
            }
            // The last word's right neighbour wraps round to v[0], already changed in this round.
            // The loop leaves p at n - 1, which the macro needs to pick the key word.
            y = v[0];
            z = v[n - 1] += REF_MX;
        } while (--rounds);
    } else if (n < -1) {
        // The sign only selected the direction. It has to go before the division and the indexing
        // below.
        n = -n;
        rounds = 6 + 52 / n;
        // Starts at the value the encryption ended with, modulo 2^32, and counts down. Words are
        // undone from last to first, the reverse of the order in which they were changed.
        sum = rounds * REF_DELTA;
        y = v[0];
        do {
            e = (sum >> 2) & 3;
            for (p = n - 1; p > 0; p--) {
                z = v[p - 1];
                y = v[p] -= REF_MX;
            }
            z = v[n - 1];
            y = v[0] -= REF_MX;
            sum -= REF_DELTA;
        } while (--rounds);
    }
}
#undef REF_MX
#undef REF_DELTA

// Rounds up to whole words and leaves the unused high bytes zero: "hello" gives 0x6C6C6568 and
// 0x0000006F. The cast through unsigned char keeps bytes from 0x80 up from being sign-extended
// into their neighbours.
std::vector<uint32_t> leWords(const std::string& bytes)
{
    std::vector<uint32_t> words((bytes.size() + 3) / 4, 0);
    for (size_t i = 0; i < bytes.size(); ++i)
        words[i / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
    return words;
}

// Undoes leWords except for the length: the result is a multiple of four bytes, padding included.
std::string leBytes(const std::vector<uint32_t>& words)
{
    std::string out;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((w >> (8 * i)) & 0xFF);
    return out;
}

// The explicit length keeps the two zero bytes at the end; built from the bare literal, the string
// would stop after 14 characters.
const std::string kGameKey("Kp9wHarbenZ5x6\0\0", 16);

std::string encrypt(const std::string& plain, const std::string& key = kGameKey)
{
    // A start value that no result here has, so a call that never writes the length shows up.
    uint32_t outLength = 99;
    unsigned char* out = ArchiveCrypto::encryptXXTEA(
        reinterpret_cast<const unsigned char*>(plain.data()), static_cast<uint32_t>(plain.size()),
        reinterpret_cast<const unsigned char*>(key.data()), static_cast<uint32_t>(key.size()), &outLength);
    EXPECT_NE(out, nullptr);
    std::string result(reinterpret_cast<const char*>(out), outLength);
    // The caller owns the buffer and releases it with free, so the cipher has to allocate it with
    // malloc or its kin.
    std::free(out);
    return result;
}

// Decrypts; `ok` says whether a buffer came back. Checks the zero terminator of every result.
std::string decrypt(const std::string& cipher, bool& ok, const std::string& key = kGameKey)
{
    uint32_t outLength = 99;
    unsigned char* out = ArchiveCrypto::decryptXXTEA(
        reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<uint32_t>(cipher.size()),
        reinterpret_cast<const unsigned char*>(key.data()), static_cast<uint32_t>(key.size()), &outLength);
    ok = out != nullptr;
    if (!out) {
        // On failure the length must be set to zero as well; the initial 99 would expose a missing
        // write.
        EXPECT_EQ(outLength, 0u);
        return {};
    }
    // Reads one byte past the plaintext, so the buffer must be at least one byte longer than the
    // length reported.
    EXPECT_EQ(out[outLength], 0) << "the plaintext is zero-terminated";
    std::string result(reinterpret_cast<const char*>(out), outLength);
    std::free(out);
    return result;
}

// Steps through the alphabet by 7, giving a, h, o, v, c and so on. As 7 and 26 share no factor,
// the pattern repeats only after 26 letters, so misplaced words are noticed.
std::string plaintextOf(size_t length)
{
    std::string s;
    for (size_t i = 0; i < length; ++i)
        s += static_cast<char>('a' + (i * 7) % 26);
    return s;
}

} // namespace

TEST(ArchiveCrypto, RoundTripsEveryLengthWithTheExpectedCiphertextSize)
{
    // The lengths cover the empty text and both sides of several word boundaries. For example, 5
    // bytes need 2 data words plus the length word, so 12 bytes, and 1001 bytes give 1008.
    for (size_t length : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 200, 1001}) {
        SCOPED_TRACE(length);
        const std::string plain = plaintextOf(length);
        const std::string cipher = encrypt(plain);
        // Data words plus one length word.
        EXPECT_EQ(cipher.size(), 4 * ((length + 3) / 4 + 1));
        bool ok = false;
        EXPECT_EQ(decrypt(cipher, ok), plain);
        EXPECT_TRUE(ok);
    }
}

TEST(ArchiveCrypto, CiphertextIsTheReferenceCipherOverDataWordsAndTheLengthWord)
{
    // The game key read as little-endian words, built by hand: "Kp9w" "Harb" "enZ5" "x6\0\0".
    const uint32_t gameKey[4] = {0x7739704Bu, 0x62726148u, 0x355A6E65u, 0x00003678u};
    for (const std::string& plain : {std::string("hello"), std::string("12345678"), plaintextOf(61)}) {
        SCOPED_TRACE(plain);
        std::vector<uint32_t> words = leWords(plain);
        // The length is counted in bytes, not words, and goes in before encryption, so it is
        // enciphered together with the data.
        words.push_back(static_cast<uint32_t>(plain.size()));
        referenceBtea(words.data(), static_cast<int>(words.size()), gameKey);
        EXPECT_EQ(encrypt(plain), leBytes(words));
    }
}

TEST(ArchiveCrypto, EmptyPlaintextIsTheLengthWordLeftUnchanged)
{
    // Only the length word, 0, is left. The cipher needs at least two words, so it comes out as it
    // is, whatever the key.
    EXPECT_EQ(encrypt(""), std::string(4, '\0'));
}

TEST(ArchiveCrypto, KeysAreZeroPaddedOrCutToSixteenBytes)
{
    const std::string plain = "{\"mid\":\"x\"}";
    // A short key is the same as the key padded with zeros.
    EXPECT_EQ(encrypt(plain, "abc"), encrypt(plain, std::string("abc") + std::string(13, '\0')));
    EXPECT_EQ(encrypt(plain, "Kp9wHarbenZ5x6"), encrypt(plain, kGameKey));
    // Only the first 16 bytes of a long key count.
    EXPECT_EQ(encrypt(plain, "0123456789abcdefEXTRA"), encrypt(plain, "0123456789abcdef"));
    // The two keys differ only in byte 16, which shows that the cut does not come too early.
    EXPECT_NE(encrypt(plain, "0123456789abcdeX"), encrypt(plain, "0123456789abcdef"));
}

TEST(ArchiveCrypto, DecryptionAcceptsOnlyALengthWordThatFitsTheBlock)
{
    const uint32_t gameKey[4] = {0x7739704Bu, 0x62726148u, 0x355A6E65u, 0x00003678u};
    struct Case {
        uint32_t lengthWord;
        bool accepted;
    };
    // Three words (12 bytes) hold 5 to 8 bytes of plaintext.
    for (Case c : {Case{4, false}, Case{5, true}, Case{6, true}, Case{8, true}, Case{9, false}, Case{0, false},
                   Case{0xFFFFFFFFu, false}, Case{0x80000005u, false}}) {
        SCOPED_TRACE(c.lengthWord);
        // The data words spell "abcdefgh". The reference cipher is used because encrypt writes the
        // true length and could not produce a wrong one.
        std::vector<uint32_t> words = {0x64636261u, 0x68676665u, c.lengthWord};
        referenceBtea(words.data(), 3, gameKey);
        bool ok = false;
        const std::string plain = decrypt(leBytes(words), ok);
        EXPECT_EQ(ok, c.accepted);
        if (c.accepted) {
            // With length 5 this is "abcde": the bytes behind the length are dropped even though
            // they are not zero.
            EXPECT_EQ(plain, std::string("abcdefgh").substr(0, c.lengthWord));
        }
    }
}

TEST(ArchiveCrypto, DecryptingNothingFails)
{
    // Starts as true so that the failure has to be reported by the call.
    bool ok = true;
    decrypt("", ok);
    EXPECT_FALSE(ok);
}

TEST(ArchiveCrypto, AnotherKeyDoesNotGiveThePlaintextBack)
{
    const std::string plain = plaintextOf(40);
    bool ok = false;
    // ok is not checked: a wrong key yields an arbitrary length word, which is almost certainly
    // refused but could fit by chance. A refusal gives an empty string, which also differs from
    // the plaintext.
    const std::string other = decrypt(encrypt(plain), ok, "another key");
    EXPECT_NE(other, plain);
}

// ---- The file envelope ----------------------------------------------------------------

namespace {

// The cast to unsigned gives negative lengths their two's complement bytes: -8 becomes f8 ff ff
// ff.
std::string lengthWord(int32_t n)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((static_cast<uint32_t>(n) >> (8 * i)) & 0xFF);
    return out;
}

} // namespace

TEST(ArchiveEnvelope, IsALittleEndianLengthFollowedByTheCiphertext)
{
    const std::string text = "{\"a\":1}";
    // The 7 bytes of text become 12 bytes of ciphertext, so the sealed form is the number 12 in
    // four bytes followed by those 12 bytes.
    const std::string sealed = ArchiveCrypto::sealArchive(text);
    const std::string cipher = encrypt(text);
    EXPECT_EQ(sealed, lengthWord(static_cast<int32_t>(cipher.size())) + cipher);

    std::string opened = "stale";
    EXPECT_TRUE(ArchiveCrypto::openArchive(sealed, opened));
    EXPECT_EQ(opened, text);
}

TEST(ArchiveEnvelope, RejectsALengthWordThatDoesNotMatchTheData)
{
    const std::string cipher = encrypt("{\"a\":1}");
    const int32_t size = static_cast<int32_t>(cipher.size());
    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
    };
    // The ciphertext has 12 bytes. A length of 13 asks for one byte too many, and the truncated
    // case announces 12 with only 9 left.
    const Case cases[] = {
        {"exact", lengthWord(size) + cipher, true},
        {"bytes after the ciphertext are not read", lengthWord(size) + cipher + "tail", true},
        {"negative length", lengthWord(-8) + cipher, false},
        {"most negative length", lengthWord(INT32_MIN) + cipher, false},
        {"longer than the file", lengthWord(size + 1) + cipher, false},
        {"huge length", lengthWord(INT32_MAX) + cipher, false},
        {"truncated ciphertext", lengthWord(size) + cipher.substr(0, cipher.size() - 3), false},
        {"only part of the length word", lengthWord(size).substr(0, 3), false},
        {"empty file", "", false},
        {"zero length", lengthWord(0) + cipher, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "stale";
        EXPECT_EQ(ArchiveCrypto::openArchive(c.bytes, text), c.opens);
        if (!c.opens) {
            // A failed open must clear the old content, so that a caller cannot mistake it for the
            // archive.
            EXPECT_TRUE(text.empty());
        }
    }
}

TEST(ArchiveEnvelope, UsesTheConfiguredKey)
{
    // Holds only while the default key is in force, so a test that changes the key has to put it
    // back.
    EXPECT_EQ(ArchiveCrypto::getArchiveKey(), kGameKey);
    const std::string text = "{\"key\":\"check\"}";
    const std::string withGameKey = ArchiveCrypto::sealArchive(text);

    ArchiveCrypto::setArchiveKey("another key");
    const std::string withOtherKey = ArchiveCrypto::sealArchive(text);
    std::string opened;
    // An expectation and not an assertion: an early return here would skip the restore below and
    // leave the other key set for later tests.
    EXPECT_TRUE(ArchiveCrypto::openArchive(withOtherKey, opened));
    EXPECT_EQ(opened, text);
    ArchiveCrypto::setArchiveKey(ArchiveCrypto::defaultArchiveKey());

    EXPECT_NE(withOtherKey, withGameKey);
    // Skips the four-byte length word and compares the ciphertext alone.
    EXPECT_EQ(withOtherKey.substr(4), encrypt(text, "another key"));
}
