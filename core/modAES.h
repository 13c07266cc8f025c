#pragma once
// The stored form of the database credentials: a text enciphered with the credential cipher
// (class AES, 256-bit block and key) and written as upper-case hexadecimal, 64 digits per block.
#include <QString>

namespace modAES {

// The hexadecimal stored form of text; empty when text or passPhrase is empty.
QString Encrypt(const QString& text, const QString& passPhrase);
// The text of a stored form; empty when either argument is empty or hex is malformed (odd length,
// a pair that is no hexadecimal number). When deciphering gives nothing (no whole block, wrong
// stored length) it shows "Invalid password" (title "Error", OK) and returns the empty text.
QString Decrypt(const QString& hex, const QString& passPhrase);

// The pass phrase of the stored credentials: [DATABASE] CIPHERKEY of mirkav.ini in the program
// folder; "VAD" when the file, the key or its value is missing.
QString CredentialPassPhrase();

}  // namespace modAES
