#pragma once

#include <string>

namespace quillon::sim {

// A command the modem received and what it answered.
struct ReceivedCommand {
    enum class Verdict { Ok, Error, Unanswered };
    std::string command;  // from "AT" on, without the line end; "---" for the escape
    std::string line;     // the whole line as received: stray bytes before "AT" and the line end included
    Verdict verdict;      // Unanswered: a dropped or cut reply, or "---" where it is no command

    friend bool operator==(const ReceivedCommand&, const ReceivedCommand&) = default;
};

}  // namespace quillon::sim
