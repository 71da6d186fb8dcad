/*
 * Runs the console's log from a check box and a size label. A click leads to Start, which asks for
 * a file and opens it, or to Stop, where a closed port, a left mode and a failed write end as
 * well. While the log runs, a timer calls Refresh, which updates the size and notices a failed
 * write. Whether a log runs is asked of the console's log itself; the box only follows it.
 */
#include "app/consolelogswitch.h"

#include "app/dialogseam.h"
#include "control/modemcontrol.h"
#include "resources/loadtext.h"
#include "terminal/outputconsole.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>

namespace quillon {

namespace {
QString SizeText(qint64 bytes)
{
    // One decimal in the default locale's style: 1536 bytes read "1.5 KiB" in English.
    return QLocale().formattedDataSize(bytes, 1);
}
}  // namespace

ConsoleLogSwitch::ConsoleLogSwitch(QCheckBox* toggle, QLabel* size, OutputConsole& console, ModemControl& modem,
                                   QWidget* window)
    : QObject(window), toggle(toggle), size(size), console(console), modem(modem), window(window)
{
    refresh.setInterval(kRefreshMs);
    connect(&refresh, &QTimer::timeout, this, &ConsoleLogSwitch::Refresh);
    // Connected to clicked, not toggled, so the setChecked calls in Start and Stop do not come
    // back here.
    connect(toggle, &QCheckBox::clicked, this, &ConsoleLogSwitch::OnClicked);
    toggle->setEnabled(false);
}

bool ConsoleLogSwitch::Running() const
{
    return console.Log().Running();
}

void ConsoleLogSwitch::SetAvailable(bool on)
{
    available = on;
    toggle->setEnabled(available || Running());
}

void ConsoleLogSwitch::ApplyTexts()
{
    size->setAccessibleName(LoadText(1521));
    if (Running())
        size->setText(SizeText(console.Log().Written()));
}

void ConsoleLogSwitch::OnClicked(bool checked)
{
    if (checked)
        Start();
    else
        Stop(1523);
}

void ConsoleLogSwitch::Start()
{
    // The click has already ticked the box. It stays unticked until the log has started, so every
    // early return leaves it right.
    toggle->setChecked(false);
    const QString path = ChooseFile();
    // The port may have closed while the dialog was open.
    if (path.isEmpty() || !available)
        return;
    if (QFileInfo(path).isDir()) {
        Refuse(LoadText(1526).arg(QDir::toNativeSeparators(path)));
        return;
    }
    QString error;
    if (!console.StartLog(path, &error)) {
        Refuse(LoadText(1527).arg(QDir::toNativeSeparators(path), error));
        return;
    }
    toggle->setChecked(true);
    size->setText(SizeText(0));
    refresh.start();
    // The log's first line says where it goes.
    modem.LogInfo(LoadText(1522).arg(QDir::toNativeSeparators(path)));
}

QString ConsoleLogSwitch::ChooseFile()
{
    const QString name = QStringLiteral("quillon-%1.log")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    return GetSaveFileName(
        {window, LoadText(1520), QStringLiteral("Log Files (*.log);;All Files (*)"), QStringLiteral("log"), name});
}

void ConsoleLogSwitch::Refuse(const QString& text)
{
    ShowMessageBox({window, LoadText(117), text, QMessageBox::Warning});
}

void ConsoleLogSwitch::Stop(int text)
{
    // A closed port and a left mode call this whether or not a log runs.
    if (!Running())
        return;
    const QString path = QDir::toNativeSeparators(console.Log().Path());
    if (!console.Log().Failed(nullptr))
        modem.LogInfo(LoadText(text).arg(path));
    QString reason;
    const bool whole = console.StopLog(&reason);
    refresh.stop();
    const qint64 written = console.Log().Written();
    size->setText(SizeText(written));
    toggle->setChecked(false);
    // A running log may have kept the box enabled after SetAvailable(false); from here
    // availability alone decides.
    toggle->setEnabled(available);
    if (!whole)
        modem.LogLine(LoadText(1525).arg(path, reason, SizeText(written)));
}

void ConsoleLogSwitch::Refresh()
{
    if (console.Log().Failed(nullptr)) {
        // The number passed is not shown: Stop skips that line for a failed log.
        Stop(1523);
        return;
    }
    size->setText(SizeText(console.Log().Written()));
}

}  // namespace quillon
