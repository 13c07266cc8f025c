/*
 * Implements Rijndael with lookup tables. gentables builds the field logarithms, the S-boxes and
 * one round table per direction; gkey expands a key into a forward and a reverse schedule; Cipher
 * then runs either direction with the same loop, only choosing other tables. EncryptData and
 * DecryptData set the key anew on each call and work block by block, while Encrypt and Decrypt use
 * whatever key gkey last accepted. All of it shares the object's tables and schedules, so one
 * object holds one key at a time.
 */
#include "core/AES.h"

#include "core/modAutoErrHandler.h"
#include "platform/Error.h"

#include <algorithm>

namespace {

using u8 = std::uint8_t;
using u32 = std::uint32_t;

constexpr int kFrameBlock = 32;                                // bytes per block of the framed data (Nb = 8)
constexpr std::array<u8, 4> kInCo = {0x0B, 0x0D, 0x09, 0x0E};  // inverse column coefficients

u32 RotL8(u32 x) { return (x << 8) | (x >> 24); }
u32 RotL16(u32 x) { return (x << 16) | (x >> 16); }
// Also serves as a rotation right by one byte: the second byte of a packed word becomes the first.
u32 RotL24(u32 x) { return (x << 24) | (x >> 8); }
u8 RotLByte(u8 x) { return u8((x << 1) | (x >> 7)); }

// Four bytes to a word and back, first byte lowest.
u32 Pack(const u8* b) { return u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24); }
void Unpack(u32 a, u8* b)
{
    b[0] = u8(a);
    b[1] = u8(a >> 8);
    b[2] = u8(a >> 16);
    b[3] = u8(a >> 24);
}

u8* Bytes(QByteArray& a) { return reinterpret_cast<u8*>(a.data()); }
const u8* Bytes(const QByteArray& a) { return reinterpret_cast<const u8*>(a.constData()); }

void Report(const QString& procText, long number, const QString& description, int line)
{
    modAutoErrHandler::ProjectErrorHandler(procText, number, description, line);
}

}  // namespace

// Doubles a in the field GF(2^8). A bit shifted out is folded back with 0x1B: 0x57 gives 0xAE, and
// 0xAE gives 0x5C ^ 0x1B = 0x47.
u8 AES::xtime(u8 a) const
{
    const u8 carry = (a & 0x80) ? 0x1B : 0;
    return u8(a << 1) ^ carry;
}

// Multiplies by adding logarithms: for 2 and 3 these are 25 and 1, and ptab[26] is 6. Zero has no
// logarithm, hence the early return; the powers repeat after 255, hence the remainder.
u8 AES::bmul(u8 x, u8 y) const
{
    if (x == 0 || y == 0)
        return 0;
    return ptab[(ltab[x] + ltab[y]) % 255];
}

u32 AES::SubByte(u32 a) const
{
    u8 b[4];
    Unpack(a, b);
    for (u8& v : b)
        v = fbsub[v];
    return Pack(b);
}

u8 AES::product(u32 x, u32 y) const
{
    u8 xb[4], yb[4];
    Unpack(x, xb);
    Unpack(y, yb);
    return bmul(xb[0], yb[0]) ^ bmul(xb[1], yb[1]) ^ bmul(xb[2], yb[2]) ^ bmul(xb[3], yb[3]);
}

// Multiplies a column by the inverse mixing matrix. The coefficient word starts as the matrix row
// for byte 3 (0B 0D 09 0E), and each rotation turns it into the row above, so the bytes are filled
// from 3 down to 0.
u32 AES::InvMixCol(u32 x) const
{
    u8 b[4];
    u32 m = Pack(kInCo.data());
    b[3] = product(m, x);
    m = RotL24(m);
    b[2] = product(m, x);
    m = RotL24(m);
    b[1] = product(m, x);
    m = RotL24(m);
    b[0] = product(m, x);
    return Pack(b);
}

// For x = 1 the inverse is 1, the four rotations add 2, 4, 8 and 16 to give 0x1F, and 0x1F ^ 0x63
// is 0x7C. Zero has no inverse, so gentables sets its entry apart.
u8 AES::ByteSub(u8 x) const
{
    // Multiplicative inverse, then the affine transformation.
    u8 y = ptab[255 - ltab[x]];
    u8 r = y;
    for (int i = 0; i < 4; ++i) {
        r = RotLByte(r);
        y ^= r;
    }
    return y ^ 0x63;
}

void AES::gentables()
{
    // Powers and logarithms of the generator 3.
    ltab[0] = 0;
    ptab[0] = 1;
    ltab[1] = 0;
    ptab[1] = 3;
    ltab[3] = 1;
    for (int i = 2; i < 256; ++i) {
        // p ^ xtime(p) is 3 * p: after 1 and 3 comes 3 ^ 6 = 5.
        ptab[i] = ptab[i - 1] ^ xtime(ptab[i - 1]);
        ltab[ptab[i]] = u8(i);
    }

    fbsub[0] = 0x63;
    rbsub[0x63] = 0;
    for (int i = 1; i < 256; ++i) {
        const u8 y = ByteSub(u8(i));
        fbsub[i] = y;
        rbsub[y] = u8(i);
    }

    // Round constants, each double the last. The longest run in gkey, 4 key words with 8 block
    // words, uses 29 of them.
    u8 y = 1;
    for (u8& c : rco) {
        c = y;
        y = xtime(y);
    }

    for (int i = 0; i < 256; ++i) {
        const u8 s = fbsub[i];
        // A table entry joins the S-box step and the column mixing for one input byte (2s, s, s,
        // 3s). Cipher rotates the entry for the other three rows, so one table per direction is
        // enough.
        const u8 f[4] = {xtime(s), s, s, u8(s ^ xtime(s))};
        ftable[i] = Pack(f);
        const u8 r = rbsub[i];
        const u8 v[4] = {bmul(kInCo[3], r), bmul(kInCo[2], r), bmul(kInCo[1], r), bmul(kInCo[0], r)};
        rtable[i] = Pack(v);
    }
    tablesBuilt = true;
}

void AES::gkey(int nb, int nk, const QByteArray& key)
{
    const auto validLength = [](int n) { return n == 4 || n == 6 || n == 8; };
    // A refused call leaves the earlier block length and schedule in force. Key bytes beyond 4 *
    // nk are ignored.
    if (!validLength(nb) || !validLength(nk) || key.size() < 4 * nk) {
        Report(QStringLiteral("(Class Module) AES::Sub gkey"), platform::err::InvalidProcedureCall,
               QStringLiteral("Invalid procedure call or argument"), 10300);
        return;
    }
    if (!tablesBuilt)
        gentables();

    Nb = nb;
    Nk = nk;
    Nr = 6 + std::max(Nb, Nk);
    const int c1 = 1;
    // Rows 2 and 3 shift by 2 and 3 columns, but by 3 and 4 when the block has 8 words. There,
    // column 7 takes its forward bytes from columns 0, 2 and 3.
    const int c2 = Nb < 8 ? 2 : 3;
    const int c3 = Nb < 8 ? 3 : 4;
    for (int j = 0, m = 0; j < Nb; ++j, m += 3) {
        fi[m] = (j + c1) % Nb;
        fi[m + 1] = (j + c2) % Nb;
        fi[m + 2] = (j + c3) % Nb;
        ri[m] = (Nb + j - c1) % Nb;
        ri[m + 1] = (Nb + j - c2) % Nb;
        ri[m + 2] = (Nb + j - c3) % Nb;
    }

    const int n = Nb * (Nr + 1);
    const u8* k = Bytes(key);
    for (int i = 0; i < Nk; ++i)
        fkey[i] = Pack(k + 4 * i);
    for (int j = Nk, r = 0; j < n; j += Nk, ++r) {
        // RotL24 brings the second byte to the front, and the round constant then changes only the
        // first byte.
        fkey[j] = fkey[j - Nk] ^ SubByte(RotL24(fkey[j - 1])) ^ rco[r];
        if (Nk <= 6) {
            for (int i = 1; i < Nk && i + j < n; ++i)
                fkey[i + j] = fkey[i + j - Nk] ^ fkey[i + j - 1];
        } else {
            for (int i = 1; i < 4 && i + j < n; ++i)
                fkey[i + j] = fkey[i + j - Nk] ^ fkey[i + j - 1];
            // An 8-word key has one more substitution halfway through each group of key words.
            if (j + 4 < n)
                fkey[j + 4] = fkey[j + 4 - Nk] ^ SubByte(fkey[j + 3]);
            for (int i = 5; i < Nk && i + j < n; ++i)
                fkey[i + j] = fkey[i + j - Nk] ^ fkey[i + j - 1];
        }
    }

    // Decryption key: rounds in reverse order, inner round keys through the inverse column mixing.
    for (int j = 0; j < Nb; ++j)
        rkey[j + n - Nb] = fkey[j];
    // With 8-word block and key, n is 120: fkey words 8 to 15 land at rkey 104 to 111. The first
    // and last round keys are copied unmixed, since the whitening step and the final round have no
    // column mixing.
    for (int i = Nb; i < n - Nb; i += Nb) {
        const int r = n - Nb - i;
        for (int j = 0; j < Nb; ++j)
            rkey[r + j] = InvMixCol(fkey[i + j]);
    }
    for (int j = n - Nb; j < n; ++j)
        rkey[j - n + Nb] = fkey[j];
}

// Works in place on a block the caller has checked to be 4 * Nb bytes. Deciphering can follow the
// enciphering order of steps because gkey already put the inner reverse keys through InvMixCol.
void AES::Cipher(QByteArray& block, bool forward) const
{
    const auto& key = forward ? fkey : rkey;
    const auto& table = forward ? ftable : rtable;
    const auto& sbox = forward ? fbsub : rbsub;
    const auto& shift = forward ? fi : ri;

    std::array<u32, 8> a{}, b{};
    u8* buff = Bytes(block);
    for (int i = 0; i < Nb; ++i)
        a[i] = Pack(buff + 4 * i) ^ key[i];

    int k = Nb;
    u32* x = a.data();
    u32* y = b.data();
    for (int round = 1; round < Nr; ++round) {
        for (int j = 0, m = 0; j < Nb; ++j, m += 3) {
            y[j] = key[k++] ^ table[u8(x[j])] ^ RotL8(table[u8(x[shift[m]] >> 8)])
                   ^ RotL16(table[u8(x[shift[m + 1]] >> 16)]) ^ RotL24(table[u8(x[shift[m + 2]] >> 24)]);
        }
        std::swap(x, y);
    }
    // The final round leaves out the column mixing, so it reads the plain S-box instead of the
    // round table.
    for (int j = 0, m = 0; j < Nb; ++j, m += 3) {
        y[j] = key[k++] ^ u32(sbox[u8(x[j])]) ^ RotL8(u32(sbox[u8(x[shift[m]] >> 8)]))
               ^ RotL16(u32(sbox[u8(x[shift[m + 1]] >> 16)])) ^ RotL24(u32(sbox[u8(x[shift[m + 2]] >> 24)]));
    }
    for (int i = 0; i < Nb; ++i)
        Unpack(y[i], buff + 4 * i);
}

void AES::Encrypt(QByteArray& block) const
{
    // Nb stays 0 until gkey has accepted a key. A refused block is left unchanged.
    if (Nb == 0 || block.size() != 4 * Nb) {
        Report(QStringLiteral("(Class Module) AES::Sub Encrypt"), platform::err::SubscriptOutOfRange,
               QStringLiteral("Subscript out of range"), 10400);
        return;
    }
    Cipher(block, true);
}

void AES::Decrypt(QByteArray& block) const
{
    if (Nb == 0 || block.size() != 4 * Nb) {
        Report(QStringLiteral("(Class Module) AES::Sub Decrypt"), platform::err::SubscriptOutOfRange,
               QStringLiteral("Subscript out of range"), 10450);
        return;
    }
    Cipher(block, false);
}

void AES::SetPassKey(const QByteArray& passPhrase)
{
    QByteArray key(kFrameBlock, '\0');
    std::copy_n(passPhrase.constData(), std::min<qsizetype>(passPhrase.size(), kFrameBlock), key.data());
    gentables();
    gkey(8, 8, key);
    key.fill('\0');
}

QByteArray AES::EncryptData(const QByteArray& message, const QByteArray& passPhrase)
{
    if (message.isEmpty() || passPhrase.isEmpty())
        return QByteArray();
    SetPassKey(passPhrase);

    const qsizetype length = message.size();
    // Keeps the padded total within a signed 32-bit length.
    if (length > 0x7FFFFFFF - 4 - kFrameBlock)
        return QByteArray();
    // Rounds length + 4 up to whole blocks: 28 message bytes fill one block of 32, 29 need 64.
    const qsizetype total = (length + 4 + kFrameBlock - 1) / kFrameBlock * kFrameBlock;
    QByteArray data(total, '\0');
    Unpack(u32(length), Bytes(data));
    std::copy_n(message.constData(), length, data.data() + 4);

    for (qsizetype offset = 0; offset < total; offset += kFrameBlock) {
        QByteArray block = data.mid(offset, kFrameBlock);
        Cipher(block, true);
        data.replace(offset, kFrameBlock, block);
    }
    return data;
}

QByteArray AES::DecryptData(const QByteArray& cipher, const QByteArray& passPhrase)
{
    if (cipher.isEmpty() || passPhrase.isEmpty() || cipher.size() % kFrameBlock != 0)
        return QByteArray();
    SetPassKey(passPhrase);

    QByteArray data = cipher;
    for (qsizetype offset = 0; offset < data.size(); offset += kFrameBlock) {
        QByteArray block = data.mid(offset, kFrameBlock);
        Cipher(block, false);
        data.replace(offset, kFrameBlock, block);
    }

    // The data holds at least one block here, so the four length bytes exist. A stored value with
    // its top bit set turns negative and is refused; 64 bytes of data allow lengths 1 to 60.
    const auto length = qint32(Pack(Bytes(data)));
    if (length < 1 || length > data.size() - 4)
        return QByteArray();
    return data.mid(4, length);
}
