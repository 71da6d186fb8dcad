#pragma once
// Developer trace, off by default; QT_LOGGING_RULES="quillon.trace.debug=true" switches it on.
// Never pass it the value of a password field.
#include <QLoggingCategory>

namespace quillon {
Q_DECLARE_LOGGING_CATEGORY(lcTrace)
}

#define DebugTrace(...) qCDebug(quillon::lcTrace, __VA_ARGS__)
