// The settings file on disk: what a backup writes and what a restore gives the pages.
#include "settingsfile/settingsfile.h"
#include "support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quillon;

namespace {

// The labels that count as known in the HoldsSettingLine checks; any other label is foreign to
// them.
constexpr std::string_view kLabels[] = {"Server's Ip", "Server's Port"};

// Each test gets its own temporary folder, deleted with its contents when the test ends, so the
// same file name can be used in several tests.
class SettingsFileTest : public testing::Test {
protected:
    QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString FileWith(const char* name, const QByteArray& bytes) const
    {
        // The file is closed when this object goes out of scope, which flushes the bytes before
        // the caller opens the path. EXPECT is used because ASSERT cannot return from a function
        // that gives back a value.
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        // The marker keeps a file that is gone apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
};

TEST(BackupText, StartsAtTheListingAndKeepsWindowsLineEnds)
{
    // The echoed "AT+SHOW" has no colon, so the text starts at the reply's "+SHOW:". Each LF
    // becomes CR LF and a CR already before it stays, which turns "\r\n" into "\r\r\n".
    EXPECT_EQ(BackupText("AT+SHOW\r\n+SHOW:\r\nServer's Ip: 1.2.3.4\r\nOK\r\n"),
              "+SHOW:\r\r\nServer's Ip: 1.2.3.4\r\r\nOK\r\r\n");
    EXPECT_EQ(BackupText("+SHOW:\nA: 1\n"), "+SHOW:\r\nA: 1\r\n");
    // The length of 19 covers the junk behind the NUL, which must be left out because the NUL ends
    // the listing.
    EXPECT_EQ(BackupText(QByteArrayView("+SHOW:\r\nA: 1\r\n\0junk", 19)), "+SHOW:\r\r\nA: 1\r\r\n");
    EXPECT_EQ(BackupText("ERROR\r\nOK\r\n"), QByteArray());
}

TEST_F(SettingsFileTest, BackupRestoresToTheListingItCameFrom)
{
    const QByteArray listing = "+SHOW:\r\nServer's Ip: 1.2.3.4\r\nOK\r\n";
    QString error;
    ASSERT_TRUE(WriteSettingsFile(PathOf("a.cfg"), BackupText(listing), &error)) << error.toStdString();
    const SettingsFileText read = ReadSettingsFile(PathOf("a.cfg"));
    EXPECT_TRUE(read.error.isEmpty());
    EXPECT_FALSE(read.truncated);
    // Reading undoes the extra CR: "\r\r\n" in the file comes back as the "\r\n" of the listing.
    EXPECT_EQ(read.text, listing);
}

// Files a person writes with an editor restore as well as those this tool writes.
TEST_F(SettingsFileTest, LineEndsAreReadAsTheModemSendsThem)
{
    // CR LF first becomes LF, then an LF without a CR before it gets one. So "\r\r\n" shrinks to
    // "\r\n" and stays, while "\r\n" shrinks to "\n" and is filled up again. A CR inside a line is
    // not touched.
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray text;
    } const cases[] = {
        {"written here", "A: 1\r\r\nB: 2\r\r\n", "A: 1\r\nB: 2\r\n"},
        {"plain CR LF", "A: 1\r\nB: 2\r\n", "A: 1\r\nB: 2\r\n"},
        {"plain LF", "A: 1\nB: 2\n", "A: 1\r\nB: 2\r\n"},
        {"lone CR kept", "A: 1\rx\n", "A: 1\rx\r\n"},
    };
    for (const Case& c : cases) {
        const SettingsFileText read = ReadSettingsFile(FileWith(c.name, c.bytes));
        EXPECT_EQ(read.text, c.text) << c.name;
    }
}

TEST_F(SettingsFileTest, OnlyTheFirst8191BytesAreReadAndThatIsSaid)
{
    // Exactly 8191 bytes is still a whole file; truncated is set only when there is more.
    const SettingsFileText exact = ReadSettingsFile(FileWith("exact", QByteArray(8191, 'x')));
    EXPECT_FALSE(exact.truncated);
    EXPECT_EQ(exact.text.size(), 8191);

    // The limit counts after CR LF became LF.
    QByteArray pairs;
    // 9000 pairs are 18000 bytes on disk but 9000 after the change to LF, and 8191 of those are
    // kept. Counting bytes on disk would keep only about half as many lines.
    for (int i = 0; i < 9000; ++i)
        pairs += "\r\n";
    const SettingsFileText crlf = ReadSettingsFile(FileWith("crlf", pairs));
    EXPECT_TRUE(crlf.truncated);
    EXPECT_EQ(crlf.text.count('\n'), 8191);

    const SettingsFileText huge = ReadSettingsFile(FileWith("huge", QByteArray(20 << 20, 'y')));
    EXPECT_TRUE(huge.truncated);
    EXPECT_EQ(huge.text, QByteArray(8191, 'y'));
}

TEST_F(SettingsFileTest, UnreadableFilesSayWhy)
{
    EXPECT_FALSE(ReadSettingsFile(PathOf("missing.cfg")).error.isEmpty());
    // A folder exists but cannot be read as a file, so this too must end in an error and not in an
    // empty text.
    EXPECT_FALSE(ReadSettingsFile(dir.path()).error.isEmpty());
}

TEST(HoldsSettingLine, NeedsALineThatGivesAKnownLabelAValue)
{
    EXPECT_TRUE(HoldsSettingLine("junk\r\nServer's Port: 5001\r\n", kLabels));
    EXPECT_FALSE(HoldsSettingLine("Other: 1\r\n", kLabels));
    // The literal is split because a hex escape takes in all hex digits that follow, and the E
    // would become part of it. The length is needed for the bytes after the NUL.
    EXPECT_FALSE(HoldsSettingLine(std::string_view("\x7f" "ELF\0\x01\x02", 7), kLabels));
    EXPECT_FALSE(HoldsSettingLine("", kLabels));
}

TEST_F(SettingsFileTest, BackupIsPrivateAndReplacesAFileWhole)
{
    const QString path = FileWith("old.cfg", "old contents");
    // Opens the old file to other users first, so that the 0600 below must come from the write and
    // not from the old file or the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    QString error;
    ASSERT_TRUE(WriteSettingsFile(path, "+SHOW:\r\r\n", &error));
    // The new text is 9 bytes and the old one 12, so writing over the start of the old file would
    // leave a visible tail.
    EXPECT_EQ(Contents(path), "+SHOW:\r\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SettingsFileTest, AFailedWriteKeepsTheOldFile)
{
    const QString path = FileWith("old.cfg", "old contents");
    QString error;
    EXPECT_FALSE(WriteSettingsFile(PathOf("no/such/folder/a.cfg"), "x", &error));
    EXPECT_FALSE(error.isEmpty());

    // A file size limit makes the write itself fail half way, as a full disk does.
    bool written = true;
    {
        // Stands in a block of its own so that the limit object is destroyed before the checks
        // that follow. The 4096 bytes written under it are far above the limit of 64.
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.applied);
        written = WriteSettingsFile(path, QByteArray(4096, 'n'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Contents(path), "old contents");
    // Hidden files are counted too, so a half-written temporary file with a dot name would also be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

}  // namespace
