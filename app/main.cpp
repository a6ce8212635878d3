#include "CommandLine.h"
#include "DisplayCheck.h"
#include "InstalledFiles.h"
#include "LargeBlocks.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "Translation.h"
#include "WorkFolder.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace {

WorkFolder::Choice workFolderOf(const StartOptions& options)
{
    return WorkFolder::choose(options.workDir, QDir::currentPath());
}

// Help, version and refusals need no display, so they are answered before a
// window system is reached.
int answerWithoutWindow(int argc, char* argv[], const QStringList& arguments, const StartOptions& untranslated)
{
    QCoreApplication app(argc, argv);
    // The command line's texts, Qt's own among them, in the language they are shown in.
    Translation translation(workFolderOf(untranslated).folder);
    translation.use(CommandLine::messageLanguage(untranslated));
    const StartOptions options = CommandLine::parse(arguments);
    const bool refused = options.action == StartOptions::Action::Refuse;
    const QString text = options.action == StartOptions::Action::ShowHelp ? CommandLine::helpText() : options.message;
    std::fputs(text.toLocal8Bit().constData(), refused ? stderr : stdout);
    return CommandLine::exitCode(options);
}

// Qt ends the program inside its set-up when no window system answers.
QString displayProblem(int argc, char* argv[], const QStringList& arguments, const StartOptions& options)
{
    QCoreApplication app(argc, argv);
    Translation translation(workFolderOf(options).folder);
    translation.use(CommandLine::messageLanguage(options));
    return DisplayCheck::problem(arguments);
}

// Enters the folder this start works in, making and seeding the per-user one
// when no other was named; false, after saying why, when it cannot be used.
bool enterWorkFolder(const StartOptions& options)
{
    const WorkFolder::Choice choice = workFolderOf(options);
    const QString& folder = choice.folder;
    qInfo().noquote() << choice.logLine();
    // The window installs the language its settings choose; until then the system's.
    Translation translation(folder);
    translation.use(CommandLine::messageLanguage(options));
    QStringList problems;
    if (choice.why == WorkFolder::Choice::Why::PerUser)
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
    const QString noDisplay = displayProblem(argc, argv, arguments, options);
    if (!noDisplay.isEmpty()) {
        std::fputs(qPrintable(noDisplay + '\n'), stderr);
        return 1;
    }
    LargeBlocks::returnWhenFreed();

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(VISTREL_APP_ID));
    if (!enterWorkFolder(options))
        return 1;
    MainWindow window(nullptr, options.language, options.demoImages);
    window.show();
    // In the window, which is where an operator started from a desktop menu looks.
    const QString readOnly = WorkFolder::readOnlyWarning(QDir::currentPath());
    if (!readOnly.isEmpty()) {
        qWarning().noquote() << readOnly;
        QTimer::singleShot(0, &window, [&window, readOnly] {
            Prompt::warning(&window, QCoreApplication::translate("WorkFolder", "Warning"), readOnly);
        });
    }
    return app.exec();
}
