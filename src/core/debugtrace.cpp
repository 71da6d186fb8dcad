/*
 * Defines the trace category, with warnings as its lowest default level.
 */
#include "core/debugtrace.h"

namespace quillon {
Q_LOGGING_CATEGORY(lcTrace, "quillon.trace", QtWarningMsg)
}
