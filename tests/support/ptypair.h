#pragma once
// A pseudo-terminal whose slave path the code under test opens as its serial port, while the
// test plays the device on the master side.
#include <QByteArray>
#include <QString>

#include <chrono>

namespace quillon::test {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    QString slavePath() const { return path; }
    // Writes every byte (waits while the line is full).
    void write(const QByteArray& bytes);
    // Reads what arrives until `count` bytes came or the time is up.
    QByteArray read(int count, std::chrono::milliseconds timeout);
    // Everything that arrived within `quiet` of silence.
    QByteArray readAvailable(std::chrono::milliseconds quiet = std::chrono::milliseconds(50));
    // The unplug case: the device side goes away.
    void hangUp();
    int masterFd() const { return master; }

private:
    int master = -1;
    QString path;
};

}  // namespace quillon::test
