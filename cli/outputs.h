// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The files a run writes, all or none: every output is made in memory first,
// every target is prepared, and only then are the files replaced.
#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include <signal.h>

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
// SIGINT, SIGTERM, SIGHUP and SIGQUIT are held back from the first temporary
// file to the last renaming: a temporary file that QSaveFile had to name (on a
// file system without unnamed ones) is never left behind; a signal that came
// meanwhile ends the program once the files are in place. `whileWriting`, if
// given, is called once within that time (for the tests).
void WriteOutputs(const std::vector<Output>& outputs, std::ostream& out,
                  const std::function<void()>& whileWriting = {});

// Raises the df::Error that WriteOutputs would raise for `path` before it
// writes anything: a folder, a missing folder, no permission. Changes nothing.
void CheckWritable(const QString& path);

// Holds the terminating signals of the terminal and of kill back in this
// thread while alive.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// Writes `bytes` to `out` and flushes it; df::Error when that fails (a full
// disk behind a redirection, a closed pipe).
void WriteStdout(std::ostream& out, const QByteArray& bytes);

} // namespace df
