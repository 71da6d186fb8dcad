#include "core/consoleclock.h"
#include "core/hexdump.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

struct DumpCase {
    const char* name;
    QByteArray bytes;
    QString line;
};

void PrintTo(const DumpCase& c, std::ostream* out)
{
    *out << c.name;
}

class HexDumpLineTest : public testing::TestWithParam<DumpCase> {};

TEST_P(HexDumpLineTest, FormatsOneLine)
{
    const QString line = HexDumpLine(GetParam().bytes);
    EXPECT_EQ(line.size(), 76);
    EXPECT_EQ(line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HexDumpLineTest,
    testing::Values(
        DumpCase{"FullLine", QByteArray("0123456789ABCDEF"),
                 "30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46      |0123456789ABCDEF     |"},
        // Space, DEL, NUL and bytes above 0x7E are not printable; the cells stay lowercase hex.
        DumpCase{"UnprintableBytes", QByteArray("\x20\x7f\x00\xff!~", 6),
                 "20 7f 00 ff 21 7e                                    |....!~               |"},
        DumpCase{"ShortLine", QByteArray("OK\r\n"),
                 "4f 4b 0d 0a                                          |OK..                 |"},
        DumpCase{"Empty", QByteArray(),
                 "                                                     |                     |"}),
    [](const auto& info) { return std::string(info.param.name); });

// Month, day and hour as they are; minutes, seconds and milliseconds padded, so that 2.091 s
// never reads as 2.91 s.
TEST(BurstStampTest, PadsMinutesSecondsAndMilliseconds)
{
    EXPECT_EQ(BurstStamp(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3, 45))), "3-7 9:05:03.045");
    EXPECT_EQ(BurstStamp(QDateTime(QDate(2026, 1, 2), QTime(1, 20, 2, 91))), "1-2 1:20:02.091");
    EXPECT_EQ(BurstStamp(QDateTime(QDate(2026, 12, 16), QTime(0, 0, 0, 0))), "12-16 0:00:00.000");
    EXPECT_EQ(BurstStamp(QDateTime(QDate(2026, 12, 16), QTime(23, 59, 58, 999))), "12-16 23:59:58.999");
}

}  // namespace
