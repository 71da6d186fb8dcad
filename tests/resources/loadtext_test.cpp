// The string tables and LoadText: the table's shape, the texts that must reach the Chinese code
// page unharmed, and the per-thread language.
#include "resources/loadtext.h"
#include "resources/stringtable.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace quillon;

namespace {

// Loads in a fresh thread so that no test leaves a language behind on the test thread.
QString TextIn(Language language, int id)
{
    QString text;
    // The language belongs to the thread and ends with it. The join comes before `text` is read,
    // so the two threads need no lock.
    std::thread([&] {
        SetThreadLanguage(language);
        text = LoadText(id);
    }).join();
    return text;
}

// Both ends of a range count: {98, 99} gives 98 and 99, and {101, 101} gives just 101.
std::set<int> Numbers(std::initializer_list<std::pair<int, int>> ranges)
{
    std::set<int> numbers;
    for (auto [first, last] : ranges)
        for (int n = first; n <= last; ++n)
            numbers.insert(n);
    return numbers;
}

// The UI's texts are 8-bit in the Chinese code page; a text that cannot make the trip would show
// replacement characters.
testing::AssertionResult SurvivesGb18030(const char* utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QStringEncoder encoder("GB18030");
    QStringDecoder decoder("GB18030");
    // A Qt build may lack this codec. That counts as a failure, because a skipped check would look
    // like a pass.
    if (!encoder.isValid() || !decoder.isValid())
        return testing::AssertionFailure() << "no GB18030 codec";
    const QByteArray bytes = encoder.encode(text);
    const QString back = decoder.decode(bytes);
    // The error flags catch characters the code page cannot hold, and the comparison catches a
    // text that changed without an error being raised.
    if (encoder.hasError() || decoder.hasError() || back != text)
        return testing::AssertionFailure() << '"' << utf8 << "\" comes back as \"" << back.toStdString() << '"';
    return testing::AssertionSuccess();
}

TEST(StringTable, HoldsExactlyTheApplicationsNumbersInOrder)
{
    const auto table = StringTable();
    std::vector<int> ids;
    for (const StringEntry& entry : table)
        ids.push_back(entry.id);

    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // adjacent_find sees only neighbours, so it finds every duplicate only because the ids are in
    // order, which the line above checks. Both checks run before the erasure and so cover the
    // added texts too.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "duplicate id";
    // Texts Quillon added to the original tables are numbered from 1400 on.
    std::erase_if(ids, [](int id) { return id >= 1400 && id < 1600; });
    // The ranges below add up to 270: 2+1+42+7+5+84+12+35+31+16+11+15+9. The size is taken from
    // the vector, since a set would hide duplicates. Ids 1400 to 1599 are already gone, while 1600
    // would stay and fail the comparison.
    EXPECT_EQ(ids.size(), 270u);
    const std::set<int> expected = Numbers({{98, 99}, {101, 101}, {104, 145}, {151, 157}, {171, 175},
                                            {201, 284}, {301, 312}, {401, 435}, {501, 531}, {601, 616},
                                            {701, 711}, {801, 815}, {901, 909}});
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), expected);
}

// No id is filtered out here, so a text added from 1400 on needs both languages as well. Comparing
// whole sets fails both when another English text goes missing and when 303 or 602 gains one.
TEST(StringTable, OnlyTwoNumbersLackAnEnglishText)
{
    std::set<int> englishMissing;
    for (const StringEntry& entry : StringTable()) {
        EXPECT_STRNE(entry.chinese, "") << entry.id;
        if (*entry.english == '\0')
            englishMissing.insert(entry.id);
    }
    EXPECT_EQ(englishMissing, (std::set<int>{303, 602}));
}

TEST(StringTable, EveryTextSurvivesTheChineseCodePage)
{
    for (const StringEntry& entry : StringTable()) {
        EXPECT_TRUE(SurvivesGb18030(entry.english)) << entry.id;
        EXPECT_TRUE(SurvivesGb18030(entry.chinese)) << entry.id;
    }
}

// The English result must stay empty and not fall back to the Chinese text.
TEST(LoadText, ChineseOnlyTextIsEmptyInEnglish)
{
    EXPECT_EQ(TextIn(Language::English, 303), QString());
    EXPECT_EQ(TextIn(Language::Chinese, 303), QStringLiteral("(备份中心在个数大于1时无效)"));
}

TEST(LoadText, FullWidthExclamationSurvivesInEnglish)
{
    const QString text = TextIn(Language::English, 246);
    // U+FF01 is the full-width exclamation mark; a table entry ending in the ASCII one would fail
    // here.
    EXPECT_TRUE(text.endsWith(QChar(0xFF01)));
    EXPECT_TRUE(SurvivesGb18030(text.toUtf8().constData()));
}

// The latches force one order: the first thread chooses Chinese, the second reads without having
// chosen, then the first reads. A language shared by the process would show up in the second
// thread as Chinese, unless that is the system's language anyway.
TEST(LoadText, EachThreadReadsItsOwnLanguage)
{
    std::latch chineseChosen(1);
    std::latch otherDone(1);
    QString chineseThreadText;
    QString otherThreadText;
    Language otherThreadLanguage{};

    std::thread chineseThread([&] {
        SetThreadLanguage(Language::Chinese);
        chineseChosen.count_down();
        otherDone.wait();  // the other thread reads while this one's choice stands
        chineseThreadText = LoadText(173);
    });
    std::thread otherThread([&] {
        chineseChosen.wait();
        otherThreadLanguage = ThreadLanguage();
        otherThreadText = LoadText(173);
        otherDone.count_down();
    });
    chineseThread.join();
    otherThread.join();

    EXPECT_EQ(chineseThreadText, QStringLiteral("设置"));
    // A thread that never called SetThreadLanguage gets the system's language, so the expected
    // text on the next line depends on the machine running the test.
    EXPECT_EQ(otherThreadLanguage, SystemLanguage());
    EXPECT_EQ(otherThreadText, SystemLanguage() == Language::Chinese ? QStringLiteral("设置") : QStringLiteral("Set"));
}

// One id with the exact text expected in each language, as UTF-8. An empty string means LoadText
// must give nothing.
struct SpotCheck {
    int id;
    const char* english;
    const char* chinese;
};

// GoogleTest finds this by argument lookup and uses it to name the parameter in its output, where
// it would otherwise print the struct's raw bytes.
void PrintTo(const SpotCheck& check, std::ostream* out)
{
    *out << "text " << check.id;
}

class LoadTextSpotCheck : public testing::TestWithParam<SpotCheck> {};

// Each language is loaded in its own fresh thread, so the first load cannot influence the second.
TEST_P(LoadTextSpotCheck, GivesBothTexts)
{
    const SpotCheck& check = GetParam();
    EXPECT_EQ(TextIn(Language::English, check.id), QString::fromUtf8(check.english));
    EXPECT_EQ(TextIn(Language::Chinese, check.id), QString::fromUtf8(check.chinese));
}

// Spaces count in the comparison, such as the one at the end of 205. The ids without text lie in
// the gap between 99 and 101, below the first id 98, and just past 909. Test names are built from
// the id, as in Text99, and must be unique, so an id can be listed only once.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoadTextSpotCheck,
    testing::Values(SpotCheck{99, "中文", "中文"}, SpotCheck{101, "About Quillon(&A)...", "关于 Quillon(&A)..."},
                    SpotCheck{117, "Kestrun Industrial IP Modem Config Tool", "Kestrun工业Vexomet配置工具"},
                    SpotCheck{136, "Send:", "发送数据："}, SpotCheck{157, "GPS", "GPS"},
                    SpotCheck{175, "Upgrade", "升级"}, SpotCheck{205, "Connect to device... ", "连接到设备... "},
                    SpotCheck{266, "Ready，Access to communication mode Manually.", "已打开，手动进入通信模式!"},
                    SpotCheck{312, "DNS", "域名解析(DNS)参数"}, SpotCheck{431, "Min (10-65535)", "毫秒 (10-65535)"},
                    SpotCheck{525, "Byte (256-1450)", "字节  (256-1450)"},
                    SpotCheck{602, "", "每组最多五个号码，使用逗号分隔"}, SpotCheck{711, "Modbus", "Modbus"},
                    SpotCheck{814, "s (1-65535)", "秒 (1-65535)"}, SpotCheck{909, "System time mismatch", "系统时间不匹配"},
                    // numbers without text, beside and beyond the table's ends
                    SpotCheck{100, "", ""}, SpotCheck{97, "", ""}, SpotCheck{910, "", ""}),
    [](const testing::TestParamInfo<SpotCheck>& info) { return "Text" + std::to_string(info.param.id); });

}  // namespace
