#include "app/programinfooptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace quillon {

namespace {

bool AsksForInfo(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "--help-all" || argument == "-v"
            || argument == "--version")
            return true;
    }
    return false;
}

}  // namespace

std::optional<int> AnswerProgramInfoOptions(int argc, char** argv)
{
    if (!AsksForInfo(argc, argv))
        return std::nullopt;
    // A plain core application: the parser reads the program's name from it, and it needs no display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillon"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Configures a cellular IP modem over a serial line: its settings pages, device queries, "
                       "backup and restore, firmware upload and a serial terminal."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Qt's own options (-platform, -style, ...) are the window's business, not errors here.
    parser.parse(QCoreApplication::arguments());
    const QString text = parser.isSet(version)
                             ? QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                                   + QLatin1Char('\n')
                             : parser.helpText();
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

}  // namespace quillon
