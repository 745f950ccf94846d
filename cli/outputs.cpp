// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputs.h"

#include <cerrno>
#include <memory>
#include <optional>

#include <sys/stat.h>

#include <QFile>
#include <QSaveFile>

#include "cli/messages.h"
#include "cli/options.h"
#include "platform/errors.h"

namespace df {

namespace {

// The German reason of the last failed system call, or nothing.
std::string Reason(int error) {
    // Writes a run's finished outputs so that either all regular files get their new bytes or none
    // does. WriteOutputs fills a QSaveFile for every regular target first. It then writes "-" and
    // any existing FIFO, device or socket directly, and only then commits the saved files one by
    // one. If a commit fails, the files already committed are restored from bytes read just before
    // their own commit. SignalsHeld blocks the terminating signals over the whole span. Fail and
    // Reason turn errno into the German message, and CheckWritable repeats the opening step
    // without writing.
    switch (error) {
    case ENOSPC:
        return ": kein Platz mehr auf dem Datenträger";
    case EDQUOT:
        return ": Speicherkontingent erschöpft";
    case EACCES:
    case EPERM:
        return ": keine Berechtigung";
    case ENOENT:
        return ": der Ordner existiert nicht";
    case ENOTDIR:
        return ": ein Teil des Pfades ist kein Ordner";
    case EROFS:
        return ": das Dateisystem ist schreibgeschützt";
    case EISDIR:
        return ": das ist ein Ordner";
    case EIO:
        return ": Ein-/Ausgabefehler";
    case EPIPE:
        return ": der Empfänger hat die Verbindung geschlossen";
    default:
        return "";
    }
}

// Always throws. Any errno that Reason does not know leaves the message ending in "kann nicht
// geschrieben werden.".
[[noreturn]] void Fail(const QString& path, int error) {
    throw Error("Die Datei " + Quoted(path) + " kann nicht geschrieben werden" + Reason(error) +
                ".");
}

enum class TargetKind { Regular, Special };

// A path that names an existing FIFO, device or socket is written as it is.
TargetKind KindOf(const QString& path) {
    struct stat status {};
    // When stat fails, for example because the file does not exist yet, the path counts as regular
    // and goes through QSaveFile. stat follows links, so a link to a FIFO is written as special.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return TargetKind::Regular;
    }
    if (S_ISDIR(status.st_mode)) {
        Fail(path, EISDIR);
    }
    return S_ISREG(status.st_mode) ? TargetKind::Regular : TargetKind::Special;
}

void WriteAll(QFileDevice& file, const QString& path, const QByteArray& bytes) {
    // errno is cleared first, so a failure that sets no errno gives an empty reason instead of an
    // older one.
    errno = 0;
    // A short write and a failed flush are treated alike.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        Fail(path, errno);
    }
}

// A regular target: the new bytes wait in a temporary file beside it.
struct Prepared {
    QString path;
    std::unique_ptr<QSaveFile> file;
    std::optional<QByteArray> previous; // the old bytes, for the rollback
};

void WriteSpecial(const Output& output) {
    QFile file(output.path);
    errno = 0;
    // ExistingOnly means a special target is never created, only opened. Unbuffered passes the
    // bytes straight to the device.
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        Fail(output.path, errno);
    }
    WriteAll(file, output.path, output.bytes);
    errno = 0;
    // The close is checked as well, since the last bytes may only fail to arrive there.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        Fail(output.path, errno);
    }
}

// Gives the committed files their old bytes back; best effort.
void RollBack(const std::vector<Prepared>& committed) {
    // A file without saved bytes is removed. Results of the remove, open and commit calls are not
    // checked.
    for (const Prepared& done : committed) {
        if (!done.previous) {
            QFile::remove(done.path);
            continue;
        }
        QSaveFile file(done.path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(*done.previous);
            file.commit();
        }
    }
}

} // namespace

SignalsHeld::SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaddset(&held, signal);
    }
    // The old mask is kept in previous_. The destructor restores it, and a signal that arrived
    // meanwhile is delivered then.
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void CheckWritable(const QString& path) {
    if (path == QLatin1String(kStdoutPath) || KindOf(path) == TargetKind::Special) {
        return;
    }
    const SignalsHeld held;
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(path, errno);
    }
    // cancelWriting discards the temporary file, so the target is left untouched.
    file.cancelWriting();
}

void WriteStdout(std::ostream& out, const QByteArray& bytes) {
    errno = 0;
    out.write(bytes.constData(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
        // errno is saved before clear, so the reason belongs to the failed write.
        const int error = errno;
        out.clear();
        throw Error("Die Standardausgabe kann nicht geschrieben werden" + Reason(error) + ".");
    }
}

void WriteOutputs(const std::vector<Output>& outputs, std::ostream& out,
                  const std::function<void()>& whileWriting) {
    const SignalsHeld held;
    std::vector<Prepared> prepared;
    std::vector<const Output*> direct;
    for (const Output& output : outputs) {
        if (output.path == QLatin1String(kStdoutPath) ||
            KindOf(output.path) == TargetKind::Special) {
            direct.push_back(&output);
            continue;
        }
        auto file = std::make_unique<QSaveFile>(output.path);
        errno = 0;
        if (!file->open(QIODevice::WriteOnly)) {
            Fail(output.path, errno);
        }
        WriteAll(*file, output.path, output.bytes);
        prepared.push_back({output.path, std::move(file), std::nullopt});
    }
    // The direct targets are written only after every temporary file is full, so a failure in that
    // loop comes before any direct write.
    for (const Output* output : direct) {
        if (output->path == QLatin1String(kStdoutPath)) {
            WriteStdout(out, output->bytes);
        } else {
            WriteSpecial(*output);
        }
    }
    if (whileWriting) {
        whileWriting();
    }
    std::vector<Prepared> committed;
    for (Prepared& next : prepared) {
        // The old bytes are read just before this file's own commit. A target that does not exist
        // or cannot be read keeps previous empty.
        if (QFile old(next.path); old.exists() && old.open(QIODevice::ReadOnly)) {
            next.previous = old.readAll();
        }
        errno = 0;
        if (!next.file->commit()) {
            // errno is saved before RollBack, whose calls may change it.
            const int error = errno;
            RollBack(committed);
            Fail(next.path, error);
        }
        committed.push_back(std::move(next));
    }
}

} // namespace df
