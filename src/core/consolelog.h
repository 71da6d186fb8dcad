#pragma once
// A log of what the console shows, as it shows it: every text that goes into the console, in
// order, written to a private file with CR LF line ends in UTF-8 (as the console's Save writes its
// text), so that a log of a session equals the console's text over the same time, however much
// the console has dropped from its top since.
#include "core/privatefile.h"

#include <QString>
#include <QStringView>

namespace quillon {

// The console's text as a file holds it, the log and Save alike: UTF-8, each line feed as CR LF.
QByteArray ConsoleFileBytes(QStringView text);

class ConsoleLog {
public:
    bool Start(const QString& path, QString* error);
    bool Running() const { return file.IsOpen(); }
    const QString& Path() const { return path; }

    // `text` went onto the console's end, after the console's last line was dropped when
    // `dropsLastLine` (an unfinished hex line written again longer). `lastLineOpen`: the text's
    // last line may be dropped so by the next text; it goes to the file only once it is final.
    void Shown(QStringView text, bool dropsLastLine, bool lastLineOpen);
    // Writes the line held back and closes the file; false with the reason when a write failed.
    bool Stop(QString* error);

    qint64 Written() const { return file.Written(); }
    bool Failed(QString* reason) const { return file.Failed(reason); }

private:
    void Write(QStringView text);

    QString path;
    PrivateFileStream file;
    QString openLine;
};

}  // namespace quillon
