// A file sent through a real serial port on a pseudo-terminal whose write buffer is smaller than
// the file: it goes whole and byte-exact, and a file that shrinks while it goes stops with a line.
#include "control/filefeeder.h"

#include "resources/loadtext.h"
#include "serial/cserialport.h"
#include "support/ptypair.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

// Counts up and wraps at a prime, so that a lost, doubled or misplaced byte shows.
QByteArray Counting(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

class PortLink : public FileFeedLink {
public:
    explicit PortLink(CSerialPort& port) : port(port) {}
    bool HandToPort(QByteArrayView bytes) override
    {
        const bool taken = port.WriteToPortBuf(bytes.data(), uint32_t(bytes.size()));
        (taken ? handed : refused) += bytes.size();
        return taken;
    }
    bool PortIsOpen() const override { return port.IsOpen(); }
    qint64 UnwrittenBytes() const override { return port.UnwrittenBytes(); }
    qint64 LineBytesPerSecond() const override { return port.LineBytesPerSecond(); }
    void Info(const QString& line) override { lines << line; }
    void Alert(const QString& line) override { lines << "red: " + line; }

    CSerialPort& port;
    qint64 handed = 0;
    qint64 refused = 0;
    QStringList lines;
};

class FileFeederTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetThreadLanguage(Language::English);
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(port.InitPort(&owner, device.slavePath(), 115200));
        port.StartMonitor();
    }
    void TearDown() override { port.ClosePort(); }
    QString Write(const QString& name, const QByteArray& content)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }
    // Reads the device's side while the feeder's timer runs, until `count` bytes came or the
    // feeder stopped and the line has been quiet for a moment.
    QByteArray Received(int count)
    {
        QByteArray got;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                got += device.read(count - int(got.size()), 1ms);
                return got.size() >= count || (!feeder.Running() && port.UnwrittenBytes() == 0);
            },
            10000));
        return got + device.readAvailable(30ms);
    }

    QTemporaryDir folder;
    QObject owner;
    test::PtyPair device;
    // Far less than the file: a file fed whole would be refused.
    CSerialPort port{CSerialPort::kBufferCapacity, 6000};
    PortLink link{port};
    FileFeeder feeder{link};
};

TEST_F(FileFeederTest, FileLargerThanTheWriteBufferGoesWholeAsTheLineTakesIt)
{
    const QByteArray content = Counting(256 * 1024);
    const QString path = Write("big.bin", content);
    QList<qint64> progress;
    QObject::connect(&feeder, &FileFeeder::progress, [&](qint64 sent, qint64) { progress << sent; });
    ASSERT_EQ(feeder.Start(path, 0ms), FileFeeder::StartResult::Started);
    EXPECT_TRUE(feeder.Running());
    EXPECT_EQ(Received(int(content.size())), content);
    EXPECT_FALSE(feeder.Running());
    EXPECT_EQ(link.handed, content.size());
    EXPECT_EQ(feeder.SentBytes(), content.size());
    EXPECT_EQ(link.lines, QStringList{"file big.bin, 262144 bytes"});
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), content.size());
}

TEST_F(FileFeederTest, FileThatShrinksWhileItGoesStopsWithWhatWent)
{
    // Lines of 1 KiB, a pause after each: the first piece of 4 KiB is read at the start.
    const QByteArray line = QByteArray(1023, 'x') + '\n';
    const QString path = Write("shrinks.txt", line.repeated(20));
    ASSERT_EQ(feeder.Start(path, 5ms), FileFeeder::StartResult::Started);
    ASSERT_TRUE(QFile::resize(path, 2048));
    EXPECT_EQ(Received(20 * 1024).size(), 4096);
    EXPECT_FALSE(feeder.Running());
    EXPECT_EQ(link.lines, QStringList({"file shrinks.txt, 20480 bytes",
                                       "red: file shrinks.txt: stopped after 4096 of 20480 bytes, the file is "
                                       "shorter than when it was chosen"}));
}

TEST_F(FileFeederTest, WhatCannotBeSentIsRefusedBeforeAnything)
{
    EXPECT_EQ(feeder.Start(folder.path(), 0ms), FileFeeder::StartResult::Unreadable);
    EXPECT_EQ(feeder.OpenError(), "it is not a regular file");
    EXPECT_EQ(feeder.Start(folder.filePath("missing"), 0ms), FileFeeder::StartResult::Unreadable);
    EXPECT_FALSE(feeder.OpenError().isEmpty());
    const QString path = Write("a.txt", "abc");
    port.ClosePort();
    EXPECT_EQ(feeder.Start(path, 0ms), FileFeeder::StartResult::PortClosed);
    EXPECT_FALSE(feeder.Running());
    EXPECT_TRUE(link.lines.isEmpty());
    EXPECT_EQ(link.handed, 0);
}

}  // namespace
