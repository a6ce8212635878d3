#include "CommandLine.h"
#include "InstalledFiles.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "WorkFolder.h"

#include <QApplication>
#include <QDebug>
#include <QTranslator>

#include <cstdio>

namespace {

const char* const programTranslation = "orvalo_zh_CN";
const char* const qtTranslation = "qtbase_zh_CN";

QString workDirOf(const StartOptions& options)
{
    return options.workDir.isEmpty() ? WorkFolder::perUserPath() : options.workDir;
}

// Puts the command line's texts, Qt's own among them, into the language they are shown in.
class MessageTranslation
{
public:
    MessageTranslation(Language language, const QString& workDir)
    {
        if (language != Language::Chinese)
            return;
        const InstalledFiles files = InstalledFiles::ofRunningProgram();
        if (own.load(files.findTranslation(programTranslation, workDir)))
            QCoreApplication::installTranslator(&own);
        if (qt.load(files.findTranslation(qtTranslation, workDir)))
            QCoreApplication::installTranslator(&qt);
    }

private:
    QTranslator own;
    QTranslator qt;
};

// Help, version and refusals need no display, so they are answered before a
// window system is reached.
int answerWithoutWindow(int argc, char* argv[], const QStringList& arguments, const StartOptions& untranslated)
{
    QCoreApplication app(argc, argv);
    const MessageTranslation translation(CommandLine::messageLanguage(untranslated), workDirOf(untranslated));
    const StartOptions options = CommandLine::parse(arguments);
    const bool refused = options.action == StartOptions::Action::Refuse;
    const QString text = options.action == StartOptions::Action::ShowHelp ? CommandLine::helpText() : options.message;
    std::fputs(text.toLocal8Bit().constData(), refused ? stderr : stdout);
    return CommandLine::exitCode(options);
}

// Enters the folder this start works in, making and seeding the per-user one
// when no other was named; false, after saying why, when it cannot be used.
bool enterWorkFolder(const StartOptions& options)
{
    const QString folder = workDirOf(options);
    QStringList problems;
    if (options.workDir.isEmpty())
        problems = WorkFolder::seed(folder, InstalledFiles::ofRunningProgram().samples());
    const QString unusable = WorkFolder::enter(folder);
    for (const QString& problem : problems)
        qWarning().noquote() << problem;
    if (unusable.isEmpty())
        return true;
    qCritical().noquote() << unusable;
    Prompt::warning(nullptr, QStringLiteral("Vistrel"), (problems + QStringList{unusable}).join('\n'));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    const QStringList arguments = CommandLine::argumentsOf(argc, argv);
    const StartOptions options = CommandLine::parse(arguments);
    if (options.action != StartOptions::Action::Run)
        return answerWithoutWindow(argc, argv, arguments, options);
    if (options.simulatedCameras > 0)
        qputenv("KORVID2_SIMULATED", QByteArray::number(options.simulatedCameras));

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(VISTREL_APP_ID));
    if (!enterWorkFolder(options))
        return 1;
    MainWindow window(nullptr, options.language);
    if (!window.startedUp())
        return 1;
    window.show();
    return app.exec();
}
