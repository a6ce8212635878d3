#include "CommandLine.h"

#include "WorkFolder.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>

namespace {

// Qt's own start options: QApplication takes them out of the arguments
// before the program sees them, so they are known here only to be let through.
struct QtOption
{
    const char* name;
    bool takesValue;
};
const QtOption qtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true}, {"session", true},
    {"display", true}, {"geometry", true}, {"style", true}, {"stylesheet", true},
    {"qmljsdebugger", true}, {"reverse", false}, {"widgetcount", false},
};

void addQtOptions(QCommandLineParser& parser)
{
    for (const QtOption& qt : qtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

std::optional<Language> languageNamed(const QString& name)
{
    const QString lowered = name.toLower();
    if (lowered == QLatin1String("en"))
        return Language::English;
    if (lowered == QLatin1String("zh"))
        return Language::Chinese;
    return std::nullopt;
}

// 0 when `text` is no count of simulated cameras.
int cameraCount(const QString& text)
{
    bool isNumber = false;
    const int count = text.toInt(&isNumber);
    return isNumber && count >= 1 && count <= CommandLine::maxSimulatedCameras ? count : 0;
}

StartOptions refused(StartOptions options, const QString& why)
{
    options.action = StartOptions::Action::Refuse;
    options.message = why + QLatin1Char('\n') + CommandLine::tr("See --help for what can be given.") + QLatin1Char('\n');
    return options;
}

// The options the program knows, with their translated descriptions.
struct Options
{
    Options();

    QCommandLineParser parser;
    const QCommandLineOption help{{"h", "help"}, CommandLine::tr("Show this help and quit.")};
    const QCommandLineOption version{{"v", "version"}, CommandLine::tr("Show the version and quit.")};
    const QCommandLineOption workDir{
        "workdir",
        CommandLine::tr("Keep settings, calibrations, marks and snapshots in <folder>, which must exist "
                        "(default: %1, made on first use).")
            .arg(QDir::toNativeSeparators(WorkFolder::perUserPath())),
        CommandLine::tr("folder")};
    const QCommandLineOption simulated{
        "simulated",
        CommandLine::tr("Show <count> simulated cameras (1 to %1) instead of the attached ones.")
            .arg(CommandLine::maxSimulatedCameras),
        CommandLine::tr("count")};
    const QCommandLineOption demo{
        "demo", CommandLine::tr("Show the working folder's demo images instead of cameras, for this start only.")};
    const QCommandLineOption lang{
        "lang", CommandLine::tr("Use <language> (en or zh) for this start only; the stored choice stays as it is."),
        CommandLine::tr("language")};
};

Options::Options()
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        CommandLine::tr("Vistrel shows up to four inspection cameras live in one view, stitches them with a "
                        "four-corner calibration and saves snapshots with their marks."));
    parser.addOptions({help, version, workDir, simulated, demo, lang});
    addQtOptions(parser);
}

} // namespace

StartOptions CommandLine::parse(const QStringList& arguments)
{
    Options known;
    QCommandLineParser& parser = known.parser;
    StartOptions options;
    if (!parser.parse(arguments))
        return refused(options, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refused(options, tr("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));

    if (parser.isSet(known.lang)) {
        options.language = languageNamed(parser.value(known.lang));
        if (!options.language)
            return refused(options, tr("--lang takes en or zh, not '%1'.").arg(parser.value(known.lang)));
    }
    if (parser.isSet(known.workDir)) {
        if (parser.value(known.workDir).isEmpty())
            return refused(options, tr("--workdir needs a folder."));
        options.workDir = QDir::cleanPath(QDir::current().absoluteFilePath(parser.value(known.workDir)));
    }
    if (parser.isSet(known.help)) {
        options.action = StartOptions::Action::ShowHelp;
        return options;
    }
    if (parser.isSet(known.version)) {
        options.action = StartOptions::Action::ShowVersion;
        options.message = QStringLiteral("Vistrel %1\n").arg(QStringLiteral(VISTREL_VERSION));
        return options;
    }
    if (parser.isSet(known.simulated)) {
        const QString value = parser.value(known.simulated);
        options.simulatedCameras = cameraCount(value);
        if (options.simulatedCameras == 0)
            return refused(options, tr("--simulated takes a number of cameras from 1 to %1, not '%2'.")
                                        .arg(maxSimulatedCameras)
                                        .arg(value));
    }
    options.demoImages = parser.isSet(known.demo);
    if (!options.workDir.isEmpty()) {
        const QString unusable = WorkFolder::unusableReason(options.workDir);
        if (!unusable.isEmpty())
            return refused(options, unusable);
    }
    return options;
}

QString CommandLine::helpText()
{
    return Options().parser.helpText();
}

QStringList CommandLine::argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

Language CommandLine::messageLanguage(const StartOptions& options)
{
    if (options.language)
        return *options.language;
    return QLocale::system().language() == QLocale::Chinese ? Language::Chinese : Language::English;
}

int CommandLine::exitCode(const StartOptions& options)
{
    return options.action == StartOptions::Action::Refuse ? refusedExitCode : 0;
}
