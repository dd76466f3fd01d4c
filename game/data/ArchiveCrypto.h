#pragma once
// XXTEA over a whole byte string, and the envelope that "archive.dat" uses:
// a 4-byte little-endian length followed by that many bytes of ciphertext.

#include <cstdint>
#include <string>
#include <string_view>

/// The archive cipher: XXTEA with the plaintext length as an extra word and a zero-padded 16-byte key.
class ArchiveCrypto {
public:
    /// Encrypts `dataLength` bytes with the key (zero-padded to 16 bytes, only the first 16 count).
    /// Returns a malloc'ed buffer of ciphertext (4 to 7 bytes longer, a multiple of 4) whose length
    /// goes to `outLength`; the caller frees it with free(). Null (and 0) only when out of memory
    /// or the plaintext is too long for a 32-bit length word.
    static unsigned char* encryptXXTEA(const unsigned char* data, uint32_t dataLength, const unsigned char* key,
                                       uint32_t keyLength, uint32_t* outLength);

    /// Decrypts `dataLength` bytes with the key. Returns a malloc'ed buffer with the plaintext and one
    /// zero byte after it (`outLength` excludes the zero), or null with `outLength` 0 when the
    /// decrypted length word does not fit the ciphertext. The caller frees a non-null result with free().
    static unsigned char* decryptXXTEA(const unsigned char* data, uint32_t dataLength, const unsigned char* key,
                                       uint32_t keyLength, uint32_t* outLength);

    /// Encrypts `text` with the archive key and frames it as the archive file's bytes
    /// (length word, then ciphertext). Empty when encryption yields nothing.
    static std::string sealArchive(std::string_view text);

    /// Finds the ciphertext in the archive file's bytes: the length word must be 0 or more and name
    /// no more bytes than follow it. False when it does not.
    static bool splitEnvelope(std::string_view fileBytes, std::string_view& ciphertext);

    /// Reads the archive file's bytes: checks the length word against the data that follows
    /// (negative or longer than the rest fails), decrypts with the archive key and stores the
    /// plaintext in `text`. False, with `text` emptied, on any failure.
    static bool openArchive(std::string_view fileBytes, std::string& text);

    /// The key the archive is encrypted with (at most 16 bytes count; shorter keys are zero-padded).
    static const std::string& getArchiveKey();
    /// Replaces the archive key (a setting of the game; the tool's --key).
    static void setArchiveKey(std::string key);
    /// The key the game ships with: "Kp9wHarbenZ5x6" and two zero bytes.
    static std::string defaultArchiveKey();
};
