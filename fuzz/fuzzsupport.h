#pragma once
// What several fuzz targets need besides their invariants: byte views, a scratch file of the
// process's own, and a stream that a reader takes in pieces.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quillon {

inline std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

// A file for this process alone, in memory where there is such a folder (a target writes it on
// every run); removed when the process ends.
class ScratchFile {
public:
    explicit ScratchFile(const char* name)
        : path(QStringLiteral("%1/quillon-fuzz-%2-%3")
                   .arg(QLatin1String(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"))
                   .arg(::getpid())
                   .arg(QLatin1String(name)))
    {
    }
    ~ScratchFile() { QFile::remove(path); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const QString path;
};

// A stream handed to a reader in pieces; past the last piece, or at a piece size of 0, the reader
// gets as much as it has room for.
class PiecewiseStream {
public:
    PiecewiseStream(std::string_view stream, std::vector<std::size_t> pieces)
        : stream(stream), pieces(std::move(pieces))
    {
    }

    int Read(char* destination, int maximum)
    {
        std::size_t piece = next < pieces.size() ? pieces[next] : 0;
        if (piece == 0)
            piece = stream.size();
        const std::size_t count = std::min({piece, std::size_t(maximum), stream.size() - taken});
        std::memcpy(destination, stream.data() + taken, count);
        if (count > 0) {
            taken += count;
            ++next;
            ends.push_back(taken);
        }
        return int(count);
    }
    bool Drained() const { return taken == stream.size(); }
    // Where each batch ended, counted from the start of the stream.
    const std::vector<std::size_t>& BatchEnds() const { return ends; }

private:
    std::string_view stream;
    std::vector<std::size_t> pieces;
    std::size_t next = 0;
    std::size_t taken = 0;
    std::vector<std::size_t> ends;
};

}  // namespace quillon
