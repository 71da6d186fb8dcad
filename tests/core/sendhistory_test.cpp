// The send line's history as a shell keeps it: Up goes back, Down forward and past the newest to
// what was being typed; at most 50, the oldest dropped, a repeat of the newest kept once.
#include "core/sendhistory.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using quillon::SendHistory;
using quillon::SentLine;

namespace {

std::vector<QString> WalkUp(SendHistory& history, const SentLine& typed = {})
{
    std::vector<QString> seen;
    while (const std::optional<SentLine> line = history.Older(typed))
        seen.push_back(line->text);
    return seen;
}

TEST(SendHistory, UpGoesBackDownComesForwardToWhatWasTyped)
{
    SendHistory history;
    EXPECT_FALSE(history.Older({"typed", false}));
    EXPECT_FALSE(history.Newer());
    history.Record({"AT", false});
    history.Record({"41 54 ", true});
    history.Record({"ATI", false});

    const SentLine typed{"half wr", true};
    EXPECT_EQ(history.Older(typed), (SentLine{"ATI", false}));
    EXPECT_EQ(history.Older(typed), (SentLine{"41 54 ", true}));
    EXPECT_EQ(history.Older(typed), (SentLine{"AT", false}));
    // The oldest stays.
    EXPECT_FALSE(history.Older(typed));
    EXPECT_EQ(history.Newer(), (SentLine{"41 54 ", true}));
    EXPECT_EQ(history.Newer(), (SentLine{"ATI", false}));
    EXPECT_EQ(history.Newer(), typed);
    EXPECT_FALSE(history.Newer());

    // A send starts the walk again from the newest, which it now is.
    history.Older({});
    history.Record({"AT+VER", false});
    EXPECT_FALSE(history.Newer());
    EXPECT_EQ(WalkUp(history), (std::vector<QString>{"AT+VER", "ATI", "41 54 ", "AT"}));
}

TEST(SendHistory, KeepsTheNewestFiftyAndARepeatOfTheNewestOnce)
{
    SendHistory history;
    for (int i = 1; i <= 60; ++i)
        history.Record({QString::number(i), false});
    EXPECT_EQ(history.Size(), SendHistory::kCapacity);
    const std::vector<QString> seen = WalkUp(history);
    ASSERT_EQ(seen.size(), 50u);
    EXPECT_EQ(seen.front(), "60");
    EXPECT_EQ(seen.back(), "11");

    SendHistory repeats;
    for (const SentLine& line : {SentLine{"AT", false}, SentLine{"AT", false}, SentLine{"AT", true},
                                 SentLine{"ATI", false}, SentLine{"AT", false}})
        repeats.Record(line);
    // The same text sent as hex is another send; an older repeat is kept where it was sent.
    EXPECT_EQ(repeats.Size(), 4);
    EXPECT_EQ(WalkUp(repeats), (std::vector<QString>{"AT", "ATI", "AT", "AT"}));
}

}  // namespace
