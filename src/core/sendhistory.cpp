/*
 * Keeps the sent lines and a position that Older and Newer move and Record puts back past the
 * newest.
 */
#include "core/sendhistory.h"

namespace quillon {

void SendHistory::Record(const SentLine& line)
{
    if (entries.empty() || entries.back() != line)
        entries.push_back(line);
    if (entries.size() > kCapacity)
        entries.pop_front();
    position = entries.size();
    draft = {};
}

std::optional<SentLine> SendHistory::Older(const SentLine& current)
{
    if (position == 0)
        return std::nullopt;
    // Saved only when leaving the typed line; on later steps `current` may be a recalled entry,
    // which would overwrite the draft.
    if (position == entries.size())
        draft = current;
    return entries[--position];
}

std::optional<SentLine> SendHistory::Newer()
{
    if (position == entries.size())
        return std::nullopt;
    return ++position == entries.size() ? draft : entries[position];
}

}  // namespace quillon
