#pragma once
// Received bytes as GB18030 text, one batch after another. Qt's decoder does the conversion; this
// class only decides where characters begin and end. Qt's own stateful decoder shows a malformed
// sequence differently depending on where a batch happened to end, so the same bytes from the line
// read differently from one run to the next. Here the decoder only ever sees whole characters: a
// character cut by the end of a batch waits for the next one, and a lead byte that no valid
// character follows shows as U+FFFD, whatever the batches.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quillon {

class Gb18030Stream {
public:
    QString Decode(QByteArrayView batch);

private:
    QByteArray pending;  // the start of a character cut by the end of the last batch
};

}  // namespace quillon
