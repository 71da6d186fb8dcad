#include "control/filefeeder.h"

#include "resources/loadtext.h"

#include <QFileInfo>

#include <algorithm>

namespace quillon {

FileFeeder::FileFeeder(FileFeedLink& feedLink, QObject* parent) : QObject(parent), link(feedLink)
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &FileFeeder::Step);
}

FileFeeder::StartResult FileFeeder::Start(const QString& path, std::chrono::milliseconds lineDelay)
{
    if (Running())
        return StartResult::Busy;
    if (!link.PortIsOpen())
        return StartResult::PortClosed;
    // Opening a pipe or a device would wait for a writer, or never end.
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        openError = LoadText(1552);
        return StartResult::Unreadable;
    }
    file.setFileName(path);
    // Unbuffered: each piece is read when it is due, so what goes is the file as it is then.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        openError = file.errorString();
        return StartResult::Unreadable;
    }
    delay = std::max(lineDelay, std::chrono::milliseconds(0));
    ahead.clear();
    sent = 0;
    // What the console line announces is what goes: a file that grows meanwhile is not followed.
    total = file.size();
    lineEndHanded = false;
    link.Info(LoadText(1544).arg(Name(), QString::number(total)));
    emit runningChanged(true);
    emit progress(0, total);
    Step();
    return StartResult::Started;
}

void FileFeeder::Stop(End why)
{
    if (!Running())
        return;
    switch (why) {
    case End::Cancelled:
        Finish(LoadText(1545).arg(Name(), QString::number(sent), QString::number(total)), false);
        break;
    case End::PortClosed:
        Fail(LoadText(1547));
        break;
    case End::ModeLeft:
        Fail(LoadText(1548));
        break;
    case End::WriteFailed:
        Fail(LoadText(1554));
        break;
    }
}

void FileFeeder::Fail(const QString& reason)
{
    Finish(LoadText(1546).arg(Name(), QString::number(sent), QString::number(total), reason), true);
}

void FileFeeder::Step()
{
    if (!Running())
        return;
    if (!link.PortIsOpen()) {
        Stop(End::PortClosed);
        return;
    }
    if (lineEndHanded) {
        // The pause starts once the line end has left, whatever the line's speed.
        if (link.UnwrittenBytes() == 0) {
            lineEndHanded = false;
            timer.start(delay);
        } else {
            timer.start(kPollPeriod);
        }
        return;
    }
    const qint64 aheadBytes = AheadBytes();
    for (qint64 room = aheadBytes - link.UnwrittenBytes(); room > 0; room = aheadBytes - link.UnwrittenBytes()) {
        if (ahead.isEmpty()) {
            QString problem;
            if (!ReadAhead(&problem)) {
                Fail(problem);
                return;
            }
            if (ahead.isEmpty()) {  // an empty file
                Finish({}, false);
                return;
            }
        }
        bool lineEnd = false;
        const qsizetype count = NextCount(room, &lineEnd);
        // A full write buffer (other sends queued before the file) takes the piece on a later look.
        if (!link.HandToPort(QByteArrayView(ahead).first(count)))
            break;
        sent += count;
        ahead.remove(0, count);
        emit progress(sent, total);
        // The last line end needs no pause behind it.
        if (sent == total) {
            Finish({}, false);
            return;
        }
        if (lineEnd) {
            lineEndHanded = true;
            break;
        }
    }
    timer.start(kPollPeriod);
}

qint64 FileFeeder::AheadBytes() const
{
    return std::clamp(link.LineBytesPerSecond() * kAheadTime.count() / 1000, kFewestAheadBytes, kMostAheadBytes);
}

bool FileFeeder::ReadAhead(QString* problem)
{
    const qint64 wanted = std::min(kPieceBytes, total - sent);
    if (wanted == 0)
        return true;
    ahead.resize(wanted);
    const qint64 got = file.read(ahead.data(), wanted);
    if (got <= 0) {
        ahead.clear();
        *problem = got < 0 ? LoadText(1549).arg(file.errorString()) : LoadText(1550);
        return false;
    }
    ahead.truncate(got);
    return true;
}

qsizetype FileFeeder::NextCount(qint64 room, bool* lineEnd) const
{
    const qsizetype count = qsizetype(std::min<qint64>(room, ahead.size()));
    if (delay.count() > 0) {
        if (const qsizetype end = ahead.indexOf('\n'); end >= 0 && end < count) {
            *lineEnd = true;
            return end + 1;
        }
    }
    return count;
}

void FileFeeder::Finish(const QString& line, bool alert)
{
    timer.stop();
    file.close();
    ahead.clear();
    lineEndHanded = false;
    if (!line.isEmpty()) {
        if (alert)
            link.Alert(line);
        else
            link.Info(line);
    }
    emit runningChanged(false);
}

QString FileFeeder::Name() const
{
    return QFileInfo(file.fileName()).fileName();
}

}  // namespace quillon
