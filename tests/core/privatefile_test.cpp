// The one writer of files that hold passwords: whole or not at all, owner-only from the start.
#include "core/privatefile.h"
#include "support/filecontents.h"
#include "support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillon;
using quillon::test::Contents;
using quillon::test::ModeOf;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty temporary folder of
// its own and can count the files left in it.
class PrivateFileTest : public testing::Test {
protected:
    QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The mode is set by chmod after writing, because the mode a file is created with is subject
    // to the umask.
    QString FileWith(const char* name, const QByteArray& bytes, mode_t mode) const
    {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        EXPECT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), mode), 0);
        return file.fileName();
    }
    // Hidden files count too, so a leftover temporary file with a leading dot would change the
    // number.
    int FilesInDir() const { return int(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size()); }

    QTemporaryDir dir;
};

TEST_F(PrivateFileTest, NewAndReplacedFilesAreOwnerOnlyWhateverTheUmask)
{
    struct Case {
        const char* name;
        bool exists;
        mode_t oldMode;
    } const cases[] = {
        {"new file", false, 0},
        {"world-readable file", true, 0644},
        {"world-writable file", true, 0666},
    };
    // A umask of 0 removes no permission bits, so the 0600 expected below has to come from the
    // writer. The umask belongs to the whole process and is put back after the loop.
    const mode_t saved = ::umask(0);
    for (const Case& c : cases) {
        const QString path = c.exists ? FileWith(c.name, "old", c.oldMode) : PathOf(c.name);
        QString error;
        EXPECT_TRUE(WritePrivateFile(path, "Password: secret\r\n", &error)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(Contents(path), "Password: secret\r\n") << c.name;
        EXPECT_EQ(ModeOf(path), 0600u) << c.name;
    }
    ::umask(saved);
    // One file per case; a higher number would mean that a write left something beside its target.
    EXPECT_EQ(FilesInDir(), 3);
}

TEST_F(PrivateFileTest, AFailedWriteSaysWhyAndKeepsTheOldFile)
{
    const QString path = FileWith("old.cfg", "old contents", 0600);
    QString error;
    EXPECT_FALSE(WritePrivateFile(PathOf("no/such/folder/a.cfg"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // The error pointer is optional: a failure with nullptr still returns false.
    EXPECT_FALSE(WritePrivateFile(PathOf("no/such/folder/a.cfg"), "x", nullptr));

    error.clear();
    bool written = true;
    {
        // The 4096 bytes cannot fit under a limit of 64, so the write fails partway. The limit
        // object's scope ends before the results are checked.
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.applied);
        written = WritePrivateFile(path, QByteArray(4096, 'n'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Contents(path), "old contents");
    // Besides the old contents surviving, the partly written data must not stay behind as a second
    // file.
    EXPECT_EQ(FilesInDir(), 1);
}

// The log's stream: the file is new and private from the start, takes the old one's place at
// once (a reader of the old file never sees what the log writes), and holds every byte in order.
TEST_F(PrivateFileTest, StreamReplacesTheOldFileAtOnceAndIsOwnerOnlyFromTheStart)
{
    const QString path = FileWith("console.log", "old log", 0644);
    // An open descriptor stays with the file it was opened on, not with the name. If the stream
    // truncated the old file in place, the read at the end would find no old text.
    const int oldReader = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(oldReader, 0);
    const mode_t saved = ::umask(0);
    PrivateFileStream stream;
    QString error;
    ASSERT_TRUE(stream.Open(path, &error)) << error.toStdString();
    ::umask(saved);
    // Mode and emptiness are checked before the first Append, so neither can be the work of a
    // later write or of Close.
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(Contents(path), "");
    QByteArray expected;
    // Numbering the pieces makes a lost, repeated or swapped one show up in the comparison.
    for (int i = 0; i < 2000; ++i) {
        const QByteArray piece = QByteArray::number(i) + " Password: secret\r\n";
        stream.Append(piece);
        expected += piece;
    }
    ASSERT_TRUE(stream.Close(&error)) << error.toStdString();
    EXPECT_EQ(Contents(path), expected);
    EXPECT_EQ(stream.Written(), expected.size());
    char old[16] = {};
    // Seven is the length of "old log". The zeroed 16-byte buffer supplies the terminator that the
    // string comparison needs.
    EXPECT_EQ(::read(oldReader, old, sizeof old), 7);
    EXPECT_STREQ(old, "old log");
    ::close(oldReader);
    EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(PrivateFileTest, StreamRefusesAFolderOrAPlaceItCannotWrite)
{
    // The first path exists but is a folder; the second lacks its parent folders.
    for (const QString& path : {dir.path(), PathOf("no/such/folder/a.log")}) {
        PrivateFileStream stream;
        QString error;
        EXPECT_FALSE(stream.Open(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
        EXPECT_FALSE(stream.IsOpen());
        // On a stream that never opened, Append has no effect and Close returns true.
        stream.Append("dropped");
        EXPECT_TRUE(stream.Close(nullptr));
    }
    EXPECT_EQ(FilesInDir(), 0);
}

// A full disk: the write that crosses the limit comes back short, the next fails. The stream
// stops there with the reason and the file keeps every byte that went in.
TEST_F(PrivateFileTest, StreamThatFillsTheDiskStopsAndKeepsWhatWasWritten)
{
    const QString path = PathOf("full.log");
    PrivateFileStream stream;
    ASSERT_TRUE(stream.Open(path, nullptr));
    QString reason;
    {
        const FileSizeLimit limit(10000);
        ASSERT_TRUE(limit.applied);
        // The loop offers 100000 bytes against a limit of 10000. Exactly ten pieces fit, 'a' for i
        // = 0 to 'j' for i = 9, which is why the kept file ends in 'j'.
        for (int i = 0; i < 100; ++i)
            stream.Append(QByteArray(1000, char('a' + i % 26)));
        QString during;
        // The loop gets no result from Append, so the failure is read here: Close returns false,
        // and Failed still gives the same reason afterwards.
        EXPECT_FALSE(stream.Close(&reason));
        EXPECT_TRUE(stream.Failed(&during));
        EXPECT_EQ(during, reason);
    }
    EXPECT_FALSE(reason.isEmpty());
    // Written counts the bytes that reached the file, not those handed to Append.
    EXPECT_EQ(stream.Written(), 10000);
    const QByteArray kept = Contents(path);
    ASSERT_EQ(kept.size(), 10000);
    EXPECT_EQ(kept.left(1000), QByteArray(1000, 'a'));
    EXPECT_EQ(kept.right(1000), QByteArray(1000, 'j'));
}

}  // namespace
