/*
 * Turns a text into the encrypted bytes of the archive file and back. sealArchive() encrypts with
 * the shared key and puts a length in front; openArchive() first lets splitEnvelope() check that
 * length, then decrypts. Both work on 32-bit words, with the plaintext length as the last word,
 * which is how decryption recognises a result that cannot be right. The key is one process-wide
 * string, so a file opens only under the key it was sealed with.
 */
#include "game/data/ArchiveCrypto.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// XXTEA's round constant. Encryption adds it once a round, and decryption counts back down from
// rounds * kDelta, so both must share it.
constexpr uint32_t kDelta = 0x9E3779B9u;

// Words are built byte by byte so the file format does not depend on the host's byte order.
std::vector<uint32_t> toWords(const unsigned char* data, uint32_t length, uint32_t wordCount)
{
    // Zero-filled, so the unused bytes of a partly filled last word are 0. Five bytes in two words
    // put the fifth byte in the low end of v[1].
    std::vector<uint32_t> v(wordCount, 0u);
    for (uint32_t i = 0; i < length; ++i)
        v[i / 4] |= static_cast<uint32_t>(data[i]) << (8 * (i % 4));
    return v;
}

// The caller must keep length within four times the word count, as v is indexed without a check.
void fromWords(const std::vector<uint32_t>& v, unsigned char* out, uint32_t length)
{
    for (uint32_t i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(v[i / 4] >> (8 * (i % 4)));
}

// The key is always used as exactly 16 bytes: shorter keys are zero-padded, longer ones cut.
void keyWords(const unsigned char* key, uint32_t keyLength, uint32_t k[4])
{
    unsigned char padded[16] = {};
    if (key)
        std::memcpy(padded, key, keyLength < 16 ? keyLength : 16);
    for (int i = 0; i < 4; ++i)
        k[i] = static_cast<uint32_t>(padded[4 * i]) | static_cast<uint32_t>(padded[4 * i + 1]) << 8 |
               static_cast<uint32_t>(padded[4 * i + 2]) << 16 | static_cast<uint32_t>(padded[4 * i + 3]) << 24;
}

inline uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const uint32_t k[4])
{
    // Both p & 3 and e lie in 0..3, so their XOR is always a valid key index. The additions are
    // meant to wrap at 32 bits.
    return ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void encryptWords(std::vector<uint32_t>& v, const uint32_t k[4])
{
    const uint32_t n = static_cast<uint32_t>(v.size());
    if (n < 2)
        return; // a single word is left as it is
    // Short data gets more rounds: 2 words take 6 + 26 = 32, and from 53 words on it is 6.
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = 0;
        for (; p < n - 1; ++p) {
            const uint32_t y = v[p + 1];
            // z carries the new value of this word on to the next one, while y is still the old
            // value of the right neighbour. Decryption depends on exactly this order.
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        // The last word's right neighbour is the first word, already changed in this round.
        const uint32_t y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    }
}

// Undoes encryptWords() step by step: the last round first, and within a round from the last word
// to the first.
void decryptWords(std::vector<uint32_t>& v, const uint32_t k[4])
{
    const uint32_t n = static_cast<uint32_t>(v.size());
    if (n < 2)
        return;
    uint32_t rounds = 6 + 52 / n;
    // The product wraps at 32 bits just as the repeated addition does, so this is the sum of the
    // final encryption round.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    while (rounds-- > 0) {
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = n - 1;
        for (; p > 0; --p) {
            const uint32_t z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        const uint32_t z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

std::string& archiveKey()
{
    // Created at first use, so the key is ready however early in start-up it is asked for.
    static std::string key = ArchiveCrypto::defaultArchiveKey();
    return key;
}

} // namespace

unsigned char* ArchiveCrypto::encryptXXTEA(const unsigned char* data, uint32_t dataLength, const unsigned char* key,
                                           uint32_t keyLength, uint32_t* outLength)
{
    if (outLength)
        *outLength = 0;
    // The length word and the padding must still fit a 32-bit length.
    if (dataLength > 0xFFFFFFFFu - 8u || (dataLength > 0 && !data))
        return nullptr;
    uint32_t k[4];
    keyWords(key, keyLength, k);

    // Rounded up to whole words, plus one for the length: 5 bytes give 2 + 1 words, so 12 bytes of
    // ciphertext. Empty input still yields the length word.
    const uint32_t dataWords = (dataLength + 3) / 4;
    std::vector<uint32_t> v = toWords(data, dataLength, dataWords + 1);
    v[dataWords] = dataLength;
    encryptWords(v, k);

    const uint32_t bytes = static_cast<uint32_t>(v.size()) * 4;
    auto* out = static_cast<unsigned char*>(std::malloc(bytes));
    if (!out)
        return nullptr;
    fromWords(v, out, bytes);
    if (outLength)
        *outLength = bytes;
    return out;
}

unsigned char* ArchiveCrypto::decryptXXTEA(const unsigned char* data, uint32_t dataLength, const unsigned char* key,
                                           uint32_t keyLength, uint32_t* outLength)
{
    if (outLength)
        *outLength = 0;
    // Without a single word there is no length word to check.
    if (dataLength == 0 || !data)
        return nullptr;
    uint32_t k[4];
    keyWords(key, keyLength, k);

    // Widened to 64 bits because dataLength + 3 can pass the 32-bit limit.
    const uint32_t words = static_cast<uint32_t>((static_cast<uint64_t>(dataLength) + 3) / 4);
    std::vector<uint32_t> v = toWords(data, dataLength, words);
    decryptWords(v, k);

    const int64_t m = v[words - 1];
    // The length must need exactly the words before it: with 3 words in all, only 5 to 8 fit.
    // Signed 64-bit values keep the lower bound right for one word, where it is -3 and only length
    // 0 passes.
    const int64_t lowest = 4 * static_cast<int64_t>(words) - 7;
    const int64_t highest = 4 * static_cast<int64_t>(words) - 4;
    if (m < lowest || m > highest)
        return nullptr;

    const auto length = static_cast<uint32_t>(m);
    // The extra byte holds the closing zero and keeps the request above 0 bytes, so an empty
    // plaintext still returns a buffer.
    auto* out = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (!out)
        return nullptr;
    fromWords(v, out, length);
    out[length] = 0;
    if (outLength)
        *outLength = length;
    return out;
}

std::string ArchiveCrypto::sealArchive(std::string_view text)
{
    const std::string& key = archiveKey();
    uint32_t cipherLength = 0;
    unsigned char* cipher = encryptXXTEA(
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size()),
        reinterpret_cast<const unsigned char*>(key.data()), static_cast<uint32_t>(key.size()), &cipherLength);
    // The length word is a signed 32-bit number in the file.
    if (!cipher || cipherLength > 0x7FFFFFFFu) {
        // free() accepts null, so both failure cases can share this exit.
        std::free(cipher);
        return {};
    }
    std::string out(4 + static_cast<size_t>(cipherLength), '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((cipherLength >> (8 * i)) & 0xFF);
    std::memcpy(out.data() + 4, cipher, cipherLength);
    std::free(cipher);
    return out;
}

bool ArchiveCrypto::splitEnvelope(std::string_view fileBytes, std::string_view& ciphertext)
{
    ciphertext = {};
    if (fileBytes.size() < 4)
        return false;
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= static_cast<uint32_t>(static_cast<unsigned char>(fileBytes[i])) << (8 * i);
    // A word with its top bit set becomes negative here and is refused below.
    const auto declared = static_cast<int32_t>(word);
    // The length word is untrusted: it must name bytes that are really there.
    if (declared < 0 || static_cast<uint64_t>(declared) > fileBytes.size() - 4)
        return false;
    // Bytes after the declared ciphertext are not part of the archive.
    ciphertext = fileBytes.substr(4, static_cast<size_t>(declared));
    return true;
}

bool ArchiveCrypto::openArchive(std::string_view fileBytes, std::string& text)
{
    text.clear();
    std::string_view cipher;
    if (!splitEnvelope(fileBytes, cipher))
        return false;

    const std::string& key = archiveKey();
    uint32_t plainLength = 0;
    unsigned char* plain = decryptXXTEA(
        reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<uint32_t>(cipher.size()),
        reinterpret_cast<const unsigned char*>(key.data()), static_cast<uint32_t>(key.size()), &plainLength);
    if (!plain)
        return false;
    // Assigned by length, so zero bytes inside the text survive.
    text.assign(reinterpret_cast<const char*>(plain), plainLength);
    std::free(plain);
    return true;
}

const std::string& ArchiveCrypto::getArchiveKey()
{
    return archiveKey();
}

void ArchiveCrypto::setArchiveKey(std::string key)
{
    // Replaces the string in place, so references from getArchiveKey() show the new key.
    archiveKey() = std::move(key);
}

std::string ArchiveCrypto::defaultArchiveKey()
{
    // The explicit length keeps the two trailing zero bytes, which a plain C string constructor
    // would drop.
    return std::string("Kp9wHarbenZ5x6\0\0", 16);
}
