// The settings file's reader and its line ends. The input is taken twice: as a file found on disk,
// and as the modem's reply that a backup writes. Checked: a read gives modem line ends (no LF
// without its CR) and never fails on a readable file; a backup reads back as its listing (from
// "+SHOW:" to the first NUL, cut to the limit) with lone LFs as CR LF; a file written with LF line
// ends reads as the same file written with CR LF.
#include "fuzzcheck.h"
#include "fuzzsupport.h"
#include "settingsfile/settingsfile.h"

#include <QFile>

#include <cstdint>

using namespace quillon;

namespace {

const QString& FilePath()
{
    static const ScratchFile file("settings.cfg");
    return file.path;
}

void WriteRaw(QByteArrayView bytes)
{
    QFile file(FilePath());
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                         && file.write(bytes.data(), bytes.size()) == bytes.size();
    FUZZ_CHECK(written, "cannot write the scratch file");
}

SettingsFileText ReadBack()
{
    SettingsFileText read = ReadSettingsFile(FilePath());
    FUZZ_CHECK(read.error.isEmpty(), "a readable file failed: %s", qPrintable(read.error));
    for (qsizetype at = read.text.indexOf('\n'); at >= 0; at = read.text.indexOf('\n', at + 1))
        FUZZ_CHECK(at > 0 && read.text[at - 1] == '\r', "an LF without its CR at %lld", static_cast<long long>(at));
    return read;
}

// Each LF without a CR before it as CR LF: the modem's line ends.
QByteArray ModemLineEnds(QByteArrayView text)
{
    QByteArray ends;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            ends += '\r';
        ends += text[i];
    }
    return ends;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));

    // A file as found: read, whatever it holds.
    WriteRaw(input);
    const SettingsFileText found = ReadBack();

    // A backup of the input as the modem's reply, written and read back.
    const QByteArray backup = BackupText(input);
    if (!backup.isEmpty()) {
        QString error;
        FUZZ_CHECK(WriteSettingsFile(FilePath(), backup, &error), "the backup was not written: %s", qPrintable(error));
        const SettingsFileText restored = ReadBack();
        QByteArrayView listing = input.sliced(input.indexOf(QByteArrayView("+SHOW:")));
        if (const qsizetype nul = listing.indexOf('\0'); nul >= 0)
            listing.truncate(nul);
        FUZZ_CHECK(restored.truncated == (listing.size() > kSettingsFileLimit), "cut %d for a listing of %lld bytes",
                   int(restored.truncated), static_cast<long long>(listing.size()));
        FUZZ_CHECK(restored.text == ModemLineEnds(listing.first(std::min(listing.size(), kSettingsFileLimit))),
                   "the backup reads back as another listing");
    }

    // The same file with LF and with CR LF line ends.
    if (!input.contains('\r')) {
        QByteArray crlf = input.toByteArray();
        WriteRaw(crlf.replace("\n", "\r\n"));
        const SettingsFileText other = ReadBack();
        FUZZ_CHECK(other.text == found.text && other.truncated == found.truncated,
                   "LF and CR LF line ends read differently");
    }
    return 0;
}
