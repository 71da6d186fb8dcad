// The send panel's hex text: the input is what the user typed (as UTF-8) and, as raw bytes, what
// the console would turn into hex. Checked: bytes shown as hex read back as the same bytes (up to
// the first NUL, where the hex form stops); a text reads the same with its spaces doubled or its
// ASCII letters in the other case; no byte comes from nothing.
#include "core/hextext.h"
#include "fuzzcheck.h"

#include <QString>

#include <algorithm>
#include <cstdint>

using namespace quillon;

namespace {

QString DoubledSpaces(const QString& text)
{
    QString doubled = text;
    return doubled.replace(QLatin1Char(' '), QStringLiteral("  "));
}

QString OtherAsciiCase(const QString& text)
{
    QString swapped = text;
    for (QChar& c : swapped) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            c = QChar(char16_t(u - 'a' + 'A'));
        else if (u >= 'A' && u <= 'Z')
            c = QChar(char16_t(u - 'A' + 'a'));
    }
    return swapped;
}

void CheckRoundTrip(QByteArrayView bytes)
{
    const QString hex = BytesToHexText(bytes);
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArrayView shown = nul < 0 ? bytes : bytes.first(nul);
    FUZZ_CHECK(hex.size() == (shown.isEmpty() ? 0 : 3 * shown.size() - 1), "%lld hex characters for %lld bytes",
               static_cast<long long>(hex.size()), static_cast<long long>(shown.size()));
    FUZZ_CHECK(shown.isEmpty() || IsHexText(hex), "the hex form is not hex text");
    FUZZ_CHECK(ParseHexText(hex) == shown, "the hex form reads back as other bytes");
}

void CheckTyped(const QString& typed)
{
    const QByteArray bytes = ParseHexText(typed);
    const auto counted = std::count_if(typed.begin(), typed.end(), [](QChar c) { return c != QLatin1Char(' ') && !c.isNull(); });
    FUZZ_CHECK(bytes.size() <= counted, "%lld bytes from %lld characters", static_cast<long long>(bytes.size()),
               static_cast<long long>(counted));
    FUZZ_CHECK(ParseHexText(DoubledSpaces(typed)) == bytes, "doubled spaces read differently");
    FUZZ_CHECK(ParseHexText(OtherAsciiCase(typed)) == bytes, "the other letter case reads differently");
    FUZZ_CHECK(IsHexText(typed) == IsHexText(DoubledSpaces(typed)), "doubled spaces change whether it is hex text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckRoundTrip(bytes);
    CheckTyped(QString::fromUtf8(bytes));
    return 0;
}
