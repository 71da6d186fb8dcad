#pragma once
#include <QByteArray>
#include <QString>

namespace quillon {

// One unit of work for the worker.
struct Job {
    int type = 0;        // job type code, 0 to 116
    QByteArray command;  // bytes to send including the line end, or a file path
    QString label;       // the task's name in the console
    int session = 0;     // the session it was queued in; stamped when queued
    int reload = 0;      // how often the listing was asked for again already
};

}  // namespace quillon
