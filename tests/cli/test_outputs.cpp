// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The files the tool writes: all or none, never a special file replaced, every
// failure one German line.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/gui_environment.h"

#include "cli/outputs.h"
#include "cli_tool.h"
#include "platform/errors.h"

namespace df {
namespace {

const auto* const kGui = WithGui();

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// One German line, nothing English (Qt's or libpng's words).
void ExpectOneGermanLine(const std::string& err, const std::string& start) {
    EXPECT_EQ(err.rfind(std::string(kPrefix) + start, 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    for (const char* english : {"error", "Error", "No space", "denied", "libpng"}) {
        EXPECT_EQ(err.find(english), std::string::npos) << err;
    }
}

class Outputs : public testing::Test {
protected:
    QTemporaryDir dir_;
    QString Path(const char* name) const { return dir_.filePath(name); }
};

// The second chart cannot be written: the first file keeps its old bytes.
TEST_F(Outputs, FailedRunChangesNoFile) {
    Write(Path("keep.png"), "old");
    const QString unwritable[] = {Path("missing/o.png"), dir_.path() + "/"};
    for (const QString& target : unwritable) {
        const ToolRun run = RunTool({"--flight-chart=" + Path("keep.png"), "--csv=" + Path("s.csv"),
                                     "--trajectory-csv=" + target});
        EXPECT_EQ(run.status, kExitFailed) << target.toStdString();
        ExpectOneGermanLine(run.err, "Die Datei »" + target.toStdString() +
                                         "« kann nicht geschrieben werden");
        EXPECT_EQ(Read(Path("keep.png")), "old");
        EXPECT_FALSE(QFile::exists(Path("s.csv")));
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"keep.png"});
}

TEST_F(Outputs, FolderIsRefused) {
    const ToolRun run = RunTool({"--csv=" + dir_.path()});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_EQ(run.err, std::string(kPrefix) + "Die Datei »" + dir_.path().toStdString() +
                           "« kann nicht geschrieben werden: das ist ein Ordner.\n");
}

TEST_F(Outputs, TwoOutputsToOnePathAreAUsageError) {
    QDir(dir_.path()).mkdir("sub");
    // Links to a file not yet there, and a chain of them.
    ASSERT_TRUE(QFile::link(Path("real.csv"), Path("link.csv")));
    ASSERT_TRUE(QFile::link(Path("link.csv"), Path("link2.csv")));
    ASSERT_TRUE(QFile::link(Path("real.png"), Path("link.png")));
    const QStringList pairs[] = {
        {"--flight-chart=" + Path("a.png"), "--optimum-chart=" + Path("a.png")},
        {"--csv=" + Path("a.csv"), "--trajectory-csv=" + Path("sub/../a.csv")},
        {"--csv=-", "--trajectory-csv=-"},
        {"--csv=" + Path("link.csv"), "--trajectory-csv=" + Path("real.csv")},
        {"--csv=" + Path("link2.csv"), "--trajectory-csv=" + Path("sub/../real.csv")},
        {"--vary=cw:1:2:1", "--study-csv=" + Path("link.png"), "--study-chart=" + Path("real.png")},
    };
    for (const QStringList& pair : pairs) {
        const ToolRun run = RunTool(pair);
        EXPECT_EQ(run.status, kExitRejected) << pair.join(' ').toStdString();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("nennen dieselbe Datei"), std::string::npos) << run.err;
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::System),
              (QStringList{"link.csv", "link.png", "link2.csv"}));
}

// A terminating signal during the writing waits until every file is in
// place: no temporary file is left, and no output is missing.
TEST_F(Outputs, SignalWaitsUntilTheFilesAreWritten) {
    const std::vector<Output> outputs = {{Path("a.csv"), "new a"}, {Path("b.csv"), "new b"}};
    std::ostringstream out;
    EXPECT_EXIT(
        {
            WriteOutputs(outputs, out, [] { ::raise(SIGTERM); });
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(Read(Path("a.csv")), "new a");
    EXPECT_EQ(Read(Path("b.csv")), "new b");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"a.csv", "b.csv"}));
}

// A FIFO is written as it stands and stays a FIFO. Its reading end is open
// before the tool runs, so that the tool's open does not wait for a reader.
TEST_F(Outputs, FifoIsWrittenNotReplaced) {
    const QByteArray fifo = QFile::encodeName(Path("pipe"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0) << std::strerror(errno);
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    const ToolRun run = RunTool({"--csv=" + Path("pipe"), "--flight-chart=" + Path("f.png")});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    QByteArray received(1 << 16, '\0');
    const ssize_t got = ::read(reader, received.data(), static_cast<std::size_t>(received.size()));
    ::close(reader);
    received.resize(std::max<qsizetype>(got, 0));
    EXPECT_TRUE(received.startsWith("\xEF\xBB\xBFWasser in l;")) << received.left(40).toStdString();
    EXPECT_EQ(received.count("\r\n"), 172);
    struct stat status {};
    ASSERT_EQ(::stat(fifo.constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(QFile::exists(Path("f.png")));
}

// A device stays the device; as root a replaced /dev/null would break the system.
TEST_F(Outputs, DeviceIsWrittenNotReplaced) {
    struct stat before {};
    ASSERT_EQ(::stat("/dev/null", &before), 0);
    const ToolRun run = RunTool({"--csv=/dev/null", "--flight-chart=" + Path("f.png")});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    struct stat after {};
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_rdev, before.st_rdev);

    // A device that refuses the bytes: nothing else is written.
    QFile::remove(Path("f.png"));
    const ToolRun full = RunTool({"--csv=/dev/full", "--flight-chart=" + Path("f.png")});
    EXPECT_EQ(full.status, kExitFailed);
    EXPECT_EQ(full.err, std::string(kPrefix) + "Die Datei »/dev/full« kann nicht geschrieben "
                                               "werden: kein Platz mehr auf dem Datenträger.\n");
    EXPECT_FALSE(QFile::exists(Path("f.png")));
}

// A file system of a few KiB, mounted for the test: needs root (as on CI).
class FullDisk : public testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "mounting a small tmpfs needs root; the full-disk cases did not run";
        }
        ASSERT_TRUE(dir_.isValid());
        const QByteArray path = QFile::encodeName(dir_.path());
        if (::mount("tmpfs", path.constData(), "tmpfs", 0, "size=12k") != 0) {
            GTEST_SKIP() << "no tmpfs mount here (" << std::strerror(errno)
                         << "); the full-disk cases did not run";
        }
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) {
            ::umount(QFile::encodeName(dir_.path()).constData());
        }
    }
    QString Path(const char* name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// A picture larger than the disk: the old file stays whole, one German line.
TEST_F(FullDisk, FullDiskKeepsTheOldFile) {
    Write(Path("keep.png"), "old");
    const struct {
        QStringList options;
        const char* failing;
    } cases[] = {
        {{"--flight-chart=" + Path("keep.png")}, "keep.png"},
        {{"--size=2000x2000", "--flight-chart=" + Path("keep.png")}, "keep.png"},
        {{"--flight-chart=" + Path("keep.png"), "--optimum-chart=" + Path("o.svg")}, nullptr},
        {{"--trajectory-csv=" + Path("t.csv"), "--flight-chart=" + Path("keep.png")}, nullptr},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.options);
        const std::string args = c.options.join(' ').toStdString();
        EXPECT_EQ(run.status, kExitFailed) << args;
        EXPECT_EQ(run.out, kDefaultReport) << args;
        ExpectOneGermanLine(run.err, "Die Datei »");
        EXPECT_NE(run.err.find("kein Platz mehr auf dem Datenträger"), std::string::npos)
            << run.err;
        if (c.failing != nullptr) {
            EXPECT_NE(run.err.find(c.failing), std::string::npos) << run.err;
        }
        EXPECT_EQ(Read(Path("keep.png")), "old") << args;
        EXPECT_EQ(QDir(QFileInfo(Path("keep.png")).path())
                      .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"keep.png"})
            << args;
    }
}

// The writer alone: stdout fails after the temporary files are ready, and no
// regular file is replaced.
TEST_F(Outputs, StdoutFailureReplacesNoFile) {
    Write(Path("a.csv"), "old");
    class Full : public std::streambuf {
    protected:
        int_type overflow(int_type) override { return traits_type::eof(); }
        std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    } full;
    std::ostream out(&full);
    EXPECT_THROW(WriteOutputs({{Path("a.csv"), "new"}, {"-", "report"}}, out), Error);
    EXPECT_EQ(Read(Path("a.csv")), "old");
    std::ostringstream fine;
    WriteOutputs({{Path("a.csv"), "new"}, {"-", "report"}}, fine);
    EXPECT_EQ(Read(Path("a.csv")), "new");
    EXPECT_EQ(fine.str(), "report");
}

} // namespace
} // namespace df
