#include "control/replycapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using quillon::MatchReply;
using quillon::ReplyCapture;
using quillon::ReplyState;

namespace {

struct MatcherCase {
    const char* name;
    std::vector<QByteArray> batches;
    QByteArray expected;
    ReplyState verdict;
};

// Appends each batch the way the receive handler does and runs the matcher after each.
ReplyState Feed(ReplyCapture& capture, const std::vector<QByteArray>& batches)
{
    for (const QByteArray& batch : batches) {
        std::memcpy(capture.buffer + capture.length, batch.constData(), size_t(batch.size()));
        capture.length += int(batch.size());
        capture.buffer[capture.length] = '\0';
        MatchReply(capture);
    }
    return capture.state;
}

// A batch that starts with `text` and fills a capture already holding `held` bytes to the brim,
// as boot output or a long reply does when the modem keeps talking.
QByteArray FillingBatch(const QByteArray& text, int held)
{
    return text + QByteArray(ReplyCapture::kMaxLength - held - text.size(), 'y');
}

}  // namespace

TEST(ReplyMatcher, VerdictsOverBatches)
{
    const MatcherCase cases[] = {
        {"ok split over two batches", {"O", "K\r\n"}, {}, ReplyState::Ok},
        {"error then ok in one batch", {"ERROR\r\nOK\r\n"}, {}, ReplyState::Ok},
        {"ok then error in one batch", {"OK\r\nERROR\r\n"}, {}, ReplyState::Ok},
        {"error in an earlier batch wins", {"ERROR\r\n", "OK\r\n"}, {}, ReplyState::Error},
        {"ok without carriage return is no verdict", {"OK\n"}, {}, ReplyState::Waiting},
        {"nul before ok does not hide it", {QByteArray("\0OK\r\n", 5)}, {}, ReplyState::Ok},
        {"expected text ignores ok", {"OK\r\n"}, "CONFIGURE PROGRAM", ReplyState::Waiting},
        {"expected text over batches", {"OK\r\nCONFIGURE ", "PROGRAM"}, "CONFIGURE PROGRAM", ReplyState::Matched},
        // The batch that fills the capture brings the verdict: it counts, the capture did not overflow.
        {"ok in the batch that fills the capture", {QByteArray(100, 'x'), FillingBatch("OK\r\n", 100)}, {},
         ReplyState::Ok},
        {"banner in the batch that fills the capture", {FillingBatch("CONFIGURE PROGRAM\r\n", 0)}, "CONFIGURE PROGRAM",
         ReplyState::Matched},
    };
    for (const MatcherCase& c : cases) {
        ReplyCapture capture;
        capture.BeginWait();
        capture.expected = c.expected;
        EXPECT_EQ(Feed(capture, c.batches), c.verdict) << c.name;
    }
}

TEST(ReplyMatcher, FullCaptureOverflowsAndEmpties)
{
    ReplyCapture capture;
    capture.BeginWait();
    EXPECT_EQ(Feed(capture, {QByteArray(ReplyCapture::kMaxLength - 1, 'x')}), ReplyState::Waiting);
    EXPECT_EQ(Feed(capture, {"y"}), ReplyState::Overflow);
    EXPECT_EQ(capture.length, 0);
    EXPECT_TRUE(capture.event.WaitFor(std::chrono::milliseconds(0)));
}

TEST(ReplyMatcher, BytesOutsideAWaitAreDropped)
{
    ReplyCapture capture;  // Idle
    EXPECT_EQ(Feed(capture, {"OK\r\n"}), ReplyState::Idle);
    EXPECT_EQ(capture.length, 0);
    EXPECT_FALSE(capture.event.WaitFor(std::chrono::milliseconds(0)));
}
