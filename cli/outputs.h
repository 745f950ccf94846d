// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The files a run writes, all or none: every output is made in memory first,
// every target is prepared, and only then are the files replaced.
#pragma once

#include <ostream>
#include <vector>

#include <QByteArray>
#include <QString>

namespace df {

struct Output {
    QString path; // kStdoutPath for the standard output
    QByteArray bytes;
};

// Writes `outputs`, or raises df::Error with a German message. A regular file
// is replaced through a temporary file beside it (QSaveFile); a FIFO or a
// device is written as it is, never replaced; a folder is refused; "-" goes to
// `out`. Order: all temporary files are written in full first, then the
// special files and the standard output, then the temporary files are renamed
// over their targets. A failure before the renaming changes no regular file.
// Should a renaming fail after others succeeded, those files get their old
// bytes back (or are removed if they were new); this rollback is best effort.
void WriteOutputs(const std::vector<Output>& outputs, std::ostream& out);

// Writes `bytes` to `out` and flushes it; df::Error when that fails (a full
// disk behind a redirection, a closed pipe).
void WriteStdout(std::ostream& out, const QByteArray& bytes);

} // namespace df
