#pragma once
#include "control/replystate.h"

#include <QByteArray>
#include <QString>

namespace quillon {
struct ParamRow;
}

namespace quillon::cli {

// A parameter write and what the modem said to it, or one a dry run would send.
struct WriteReport {
    const ParamRow* row = nullptr;
    int page = 0;  // index into PageRowTables()
    QByteArray command;
    QString shown;  // the value as the page shows it; a secret masked
    QString old;    // the value the modem listed, shown the same way
    ReplyState state = ReplyState::Idle;  // Ok: confirmed; Error: refused; else unanswered or cut off
    bool cutOff = false;  // the port had failed already: the modem may have taken it, or not

    bool Confirmed() const { return state == ReplyState::Ok; }
    bool Refused() const { return state == ReplyState::Error && !cutOff; }
};

}  // namespace quillon::cli
