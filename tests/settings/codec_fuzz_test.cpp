// Arbitrary bytes into the listing codec. Built with AddressSanitizer and UBSan, and every input
// sits in a heap block of exactly its size, so that a read one byte outside the text is caught.
#include "settings/ipvalue.h"
#include "settings/showvalue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>

using namespace quillon;

namespace {

// An exactly sized copy: no terminator and no spare capacity behind the last byte.
class ExactBytes {
public:
    explicit ExactBytes(const std::string& text)
        : size(text.size()), bytes(std::make_unique<char[]>(std::max<std::size_t>(size, 1)))
    {
        std::copy(text.begin(), text.end(), bytes.get());
    }
    std::string_view view() const { return {bytes.get(), size}; }

private:
    std::size_t size;
    std::unique_ptr<char[]> bytes;
};

class Generator {
public:
    explicit Generator(unsigned seed) : random(seed) {}

    // Mostly pieces a listing is made of, mixed with any byte at all.
    std::string Text(std::size_t maxLength)
    {
        static constexpr std::string_view kPieces[] = {
            "\r\n", "\r", "\n", ":", " ", ".", "\t", std::string_view("\0", 1), "Server's Ip", "Dns ", "1.2.3.4",
            "300", "TCP LONG", "+SHOW:", "\xC9\xE8", "\xFF"};
        std::string text;
        const std::size_t length = Below(maxLength + 1);
        while (text.size() < length) {
            switch (Below(4)) {
            case 0:
                text += char(Below(256));
                break;
            case 1:
                text.append(Below(100), Below(2) ? 'x' : '.');
                break;
            default:
                text += kPieces[Below(std::size(kPieces))];
                break;
            }
        }
        return text;
    }

    std::size_t Below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random); }

private:
    std::mt19937 random;
};

bool IsSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void ExpectWellFormedValue(const std::string& value, std::string_view listing)
{
    ASSERT_LE(value.size(), kShowValueRoom);
    for (char c : value)
        ASSERT_FALSE(IsSpaceByte(c) || c == '\0');
    if (!value.empty()) {
        ASSERT_NE(value.back(), '.');
        ASSERT_NE(listing.find(value), std::string_view::npos);
    }
}

TEST(CodecFuzz, ArbitraryBytesStayInsideTheText)
{
    Generator generate(20240611u);
    for (int iteration = 0; iteration < 20000; ++iteration) {
        const std::size_t maxLength = iteration % 100 == 0 ? 9000 : 300;
        const ExactBytes listing(generate.Text(maxLength));
        // Labels both from inside the text (so they are found) and from anywhere.
        std::string label = generate.Text(12);
        if (generate.Below(2) && !listing.view().empty()) {
            const std::size_t from = generate.Below(listing.view().size());
            label = std::string(listing.view().substr(from, 1 + generate.Below(12)));
        }
        const ExactBytes exactLabel(label);

        std::string value = "untouched";
        if (FindShowValue(listing.view(), exactLabel.view(), value))
            ExpectWellFormedValue(value, listing.view());
        else
            ASSERT_EQ(value, "untouched");

        const std::size_t from = listing.view().empty() ? 0 : generate.Below(listing.view().size() + 1);
        const ExactBytes tail{std::string(listing.view().substr(from))};
        if (ExtractShowValue(tail.view(), value))
            ExpectWellFormedValue(value, tail.view());

        const std::uint32_t address = ParseIpAddress(listing.view().substr(0, generate.Below(40)));
        ASSERT_EQ(ParseIpAddress(FormatIpAddress(address)), address);
    }
}

TEST(CodecFuzz, HugeLineWithoutLineEnd)
{
    const ExactBytes listing("Info: " + std::string(1 << 20, 'x'));
    std::string value = "untouched";
    EXPECT_FALSE(FindShowValue(listing.view(), "Info", value));
    const ExactBytes withEnd("Info: " + std::string(1 << 20, 'x') + "\r\n");
    EXPECT_TRUE(FindShowValue(withEnd.view(), "Info", value));
    EXPECT_EQ(value, "");
}

}  // namespace
