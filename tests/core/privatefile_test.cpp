// The one writer of files that hold passwords: whole or not at all, owner-only from the start.
#include "core/privatefile.h"
#include "support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quillon;

namespace {

// Runs WritePrivateFile on real files in a temporary directory that each test gets for itself. The
// helpers prepare a file with a chosen mode and read back its bytes, its permission bits and the
// number of files around it, so a test sees both the result and anything left behind. One test
// covers writes that succeed, the other writes that fail and must leave the old contents alone.
class PrivateFileTest : public testing::Test {
protected:
    QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString FileWith(const char* name, const QByteArray& bytes, mode_t mode) const
    {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Set with chmod after creation, because the mode of a new file is cut by the umask and
        // chmod's is not.
        EXPECT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), mode), 0);
        return file.fileName();
    }
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static unsigned ModeOf(const QString& path)
    {
        struct stat info {};
        // A failed stat gives 0, which cannot pass for 0600; the mask drops the file type bits.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
    }
    // Hidden files count too, so a leftover temporary file with a leading dot would show.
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
    // With a umask of 0 nothing is masked off, so the expected 0600 has to come from the writer
    // itself. The umask belongs to the whole process and is put back after the loop.
    const mode_t saved = ::umask(0);
    for (const Case& c : cases) {
        const QString path = c.exists ? FileWith(c.name, "old", c.oldMode) : PathOf(c.name);
        QString error;
        EXPECT_TRUE(WritePrivateFile(path, "Password: secret\r\n", &error)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(Contents(path), "Password: secret\r\n") << c.name;
        EXPECT_EQ(ModeOf(path), 0600u) << c.name;
    }
    ::umask(saved);
    EXPECT_EQ(FilesInDir(), 3);
}

TEST_F(PrivateFileTest, AFailedWriteSaysWhyAndKeepsTheOldFile)
{
    const QString path = FileWith("old.cfg", "old contents", 0600);
    QString error;
    EXPECT_FALSE(WritePrivateFile(PathOf("no/such/folder/a.cfg"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // The same failure with no place for the message: a null error pointer has to be accepted.
    EXPECT_FALSE(WritePrivateFile(PathOf("no/such/folder/a.cfg"), "x", nullptr));

    error.clear();
    bool written = true;
    {
        // 4096 bytes against a limit of 64 make the write fail after the path itself has proved
        // usable.
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.applied);
        written = WritePrivateFile(path, QByteArray(4096, 'n'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Contents(path), "old contents");
    EXPECT_EQ(FilesInDir(), 1);
}

}  // namespace
