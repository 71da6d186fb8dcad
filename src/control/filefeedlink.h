#pragma once
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace quillon {

// What a file being sent needs of its owner: the port and the console.
class FileFeedLink {
public:
    virtual ~FileFeedLink() = default;
    // Hands bytes to the port whole and counts them as sent; false when the port is closed or its
    // write buffer has no room for them now.
    virtual bool HandToPort(QByteArrayView bytes) = 0;
    virtual bool PortIsOpen() const = 0;
    // Bytes handed to the port that the line has not sent yet.
    virtual qint64 UnwrittenBytes() const = 0;
    // What the line carries in a second, start and stop bits included.
    virtual qint64 LineBytesPerSecond() const = 0;
    // Console lines: plain and red.
    virtual void Info(const QString& line) = 0;
    virtual void Alert(const QString& line) = 0;
};

}  // namespace quillon
