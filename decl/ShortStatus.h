#pragma once
// The status of a short declaration and the letter short_hdr.STATUS (and short_det.EDISTATUS)
// stores for it. Every status filter and transition names the status through this type; the
// letters themselves are spelled only in ShortStatus.cpp.
#include <QString>
#include <optional>

namespace platform {
class Connection;
}

namespace shortdecl {

enum class Status {
    NotSent,    // "N" never sent (also an empty or Null STATUS)
    Outbox,     // "O" queued for the next send run
    Waiting,    // "W" sent, waiting for the customs response
    Error,      // "E" answered with errors
    Finished,   // "A" accepted
    SubGate,    // "U" accepted at a sub gate
    Cancelled,  // "X" cancelled
    Deleted,    // "D" deleted
};

// The stored letter of a status ("N", "O", "W", "E", "A", "U", "X", "D").
QString ToLetter(Status status);
// The letter quoted for an SQL text: 'A' for Finished.
QString SqlLetter(Status status);
// The status a stored text stands for: trimmed and compared case-blind; none for an empty text or
// any other letter.
std::optional<Status> FromLetter(const QString& text);
// True when a stored text stands for the status.
inline bool IsStatus(const QString& text, Status status) { return FromLetter(text) == status; }
// The letter a declaration's row stores now, trimmed (empty when the row is gone or holds none).
// Throws platform::Error.
QString StoredLetter(platform::Connection& own, const QString& transno);

}  // namespace shortdecl
