#include "cli/settingsfileverdict.h"

#include "cli/settingsfilecheck.h"
#include "settings/networkmode.h"
#include "settings/pagerows.h"
#include "settingsfile/settingsfile.h"

#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace quillon::cli {

namespace {

// A line "label : value" whose label is none a page reads; the listing's marker and verdict have
// no colon after a label, blank lines none at all.
bool NamesNoParameter(QByteArrayView line, const std::vector<std::string_view>& labels)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    const QByteArrayView label = line.first(colon).trimmed();
    if (label.isEmpty() || label.startsWith('+'))
        return false;
    return std::none_of(labels.begin(), labels.end(), [&](std::string_view known) {
        return label.startsWith(QByteArrayView(known.data(), qsizetype(known.size())));
    });
}

std::vector<FileProblem> LinesNamingNoParameter(const QString& path, const QByteArray& text)
{
    std::vector<std::string_view> labels = ListingLabels();
    // The network-mode row reads the modes a modem offers from a line of its own.
    labels.push_back(kNetworkSupportLabel);
    std::vector<FileProblem> lines;
    int number = 0;
    for (const QByteArray& line : text.split('\n')) {
        ++number;
        if (NamesNoParameter(line, labels))
            lines.push_back(FileProblem::Of(path, number, QStringLiteral("'%1' names no parameter: a restore passes over this line")
                                                              .arg(QString::fromLatin1(line.trimmed()))));
    }
    return lines;
}

SettingsFileVerdict Refused(const QString& path, const QString& message)
{
    SettingsFileVerdict verdict;
    verdict.problems.push_back(FileProblem::Of(path, 0, message));
    return verdict;
}

}  // namespace

SettingsFileVerdict CheckSettingsFile(const QString& path)
{
    // A pipe would give its text to the first reader only, and waiting for its writer would hang
    // the check, so only a regular file is taken.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return Refused(path, QStringLiteral("%1 is not a regular file: give a settings file written by backup").arg(path));
    const SettingsFileText file = ReadSettingsFile(path);
    if (!file.error.isEmpty())
        return Refused(path, QStringLiteral("cannot read %1: %2").arg(path, file.error));
    if (!file.text.contains('\n') && file.text.contains('\r'))
        return Refused(path, QStringLiteral("the lines of %1 end in CR alone: save it with LF or CR LF line ends").arg(path));
    if (!HoldsSettingLine(std::string_view(file.text.constData(), std::size_t(file.text.size())), ListingLabels()))
        return Refused(path, QStringLiteral("%1 holds no setting line: give a file written by backup").arg(path));
    SettingsFileVerdict verdict;
    verdict.text = file.text;
    verdict.readable = true;
    verdict.truncated = file.truncated;
    verdict.problems = CheckSettingsText(path, file.text);
    verdict.passedOver = LinesNamingNoParameter(path, file.text);
    return verdict;
}

}  // namespace quillon::cli
