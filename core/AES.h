#pragma once
// Rijndael block cipher with variable block and key length (4, 6 or 8 words each), as the
// credential cipher uses it with a 256-bit block and a 256-bit key.
//
// EncryptData/DecryptData frame a message as: its length in bytes (32-bit, little-endian), the
// message bytes, zero bytes up to a multiple of 32; each 32-byte block is enciphered on its own
// with the key made of the first 32 pass-phrase bytes (zero-filled).
#include <QByteArray>
#include <array>
#include <cstdint>

class AES {
public:
    AES() = default;

    // Builds the field and substitution tables.
    void gentables();
    // Sets the block length nb and key length nk (in 32-bit words: 4, 6 or 8) and expands the key
    // (4 * nk bytes). Needs gentables first.
    void gkey(int nb, int nk, const QByteArray& key);
    // Enciphers / deciphers one block of 4 * nb bytes in place.
    void Encrypt(QByteArray& block) const;
    void Decrypt(QByteArray& block) const;

    // Cipher bytes of the framed message; empty when either argument is empty.
    QByteArray EncryptData(const QByteArray& message, const QByteArray& passPhrase);
    // Message bytes; empty when either argument is empty, the cipher bytes are no whole number of
    // blocks, or the stored length is outside 1 to (size - 4).
    QByteArray DecryptData(const QByteArray& cipher, const QByteArray& passPhrase);

private:
    static constexpr int kMaxWords = 120;  // 8 words per block * (14 rounds + 1)

    std::uint8_t xtime(std::uint8_t a) const;
    std::uint8_t bmul(std::uint8_t x, std::uint8_t y) const;
    std::uint32_t SubByte(std::uint32_t a) const;
    std::uint8_t product(std::uint32_t x, std::uint32_t y) const;
    std::uint32_t InvMixCol(std::uint32_t x) const;
    std::uint8_t ByteSub(std::uint8_t x) const;
    void Cipher(QByteArray& block, bool forward) const;
    void SetPassKey(const QByteArray& passPhrase);

    std::array<std::uint8_t, 256> ptab{}, ltab{}, fbsub{}, rbsub{};
    std::array<std::uint32_t, 256> ftable{}, rtable{};
    std::array<std::uint8_t, 30> rco{};
    int Nb = 0, Nk = 0, Nr = 0;
    std::array<int, 24> fi{}, ri{};  // source columns of the shifted rows 1-3, per column
    std::array<std::uint32_t, kMaxWords> fkey{}, rkey{};
    bool tablesBuilt = false;
};
