#include "CommandLine.h"
#include "InstalledFiles.h"
#include "LargeBlocks.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "Translation.h"
#include "WorkFolder.h"

#include <QApplication>
#include <QDebug>

#include <cstdio>

namespace {

QString workDirOf(const StartOptions& options)
{
    return options.workDir.isEmpty() ? WorkFolder::perUserPath() : options.workDir;
}

// Help, version and refusals need no display, so they are answered before a
// window system is reached.
int answerWithoutWindow(int argc, char* argv[], const QStringList& arguments, const StartOptions& untranslated)
{
    QCoreApplication app(argc, argv);
    // The command line's texts, Qt's own among them, in the language they are shown in.
    Translation translation(workDirOf(untranslated));
    translation.use(CommandLine::messageLanguage(untranslated));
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
    // The window installs the language its settings choose; until then the system's.
    Translation translation(folder);
    translation.use(CommandLine::messageLanguage(options));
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
    LargeBlocks::returnWhenFreed();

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
