#pragma once
// The send line's recent sends for Up and Down, as a shell keeps its commands: newest last, an
// identical repeat of the newest kept once, the oldest dropped beyond the capacity. Held in memory
// for the run only.
#include <QString>

#include <deque>
#include <optional>

namespace quillon {

// What the field held when it was sent, and whether it was sent as hexadecimal.
struct SentLine {
    QString text;
    bool hex = false;
    bool operator==(const SentLine&) const = default;
};

class SendHistory {
public:
    static constexpr int kCapacity = 50;

    // A send happened: it becomes the newest entry and browsing starts again after it.
    void Record(const SentLine& line);
    // Up: the next older entry; `current` is what the field holds, given back by Newer() past the
    // newest entry. Nothing when there is no older entry.
    std::optional<SentLine> Older(const SentLine& current);
    // Down: the next newer entry, or past the newest what was being typed. Nothing when not browsing.
    std::optional<SentLine> Newer();
    int Size() const { return int(entries.size()); }

private:
    std::deque<SentLine> entries;
    std::size_t position = 0;  // the entry shown; entries.size(): the line being typed
    SentLine draft;
};

}  // namespace quillon
