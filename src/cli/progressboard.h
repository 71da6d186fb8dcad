#pragma once
// One line of progress per port on stderr. On a terminal that has room for them the lines are
// redrawn in place with a spinner and the elapsed time; otherwise a line is printed only when a
// port's step changes, up to its end.
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace quillon::cli {

class PortRun;

class ProgressBoard : public QObject {
    Q_OBJECT
public:
    // `imageBytes`: the firmware's size, for an upload's byte count and rate.
    ProgressBoard(std::vector<PortRun*> runs, bool terminal, qint64 imageBytes, std::FILE* out = stderr);

    void Start();
    // The last state of every line, drawn once more.
    void Finish();

    // A port's line as the board shows it at `now` (without spinner). An ended port's line says
    // only how it ended: why is printed once, below the board.
    QString LineOf(const PortRun& run, std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) const;

private:
    void Redraw();
    void OnProgress(const PortRun& run);
    QString UploadText(const PortRun& run) const;

    std::vector<PortRun*> runs;
    bool terminal;
    qint64 imageBytes;
    std::FILE* out;
    QTimer animation;
    int spin = 0;
    bool drawn = false;
    std::map<const PortRun*, QString> printed;  // without a terminal: the last line printed
    int nameWidth = 0;
};

}  // namespace quillon::cli
