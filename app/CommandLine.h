#pragma once

#include "Language.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

// What one start of the program was asked for.
struct StartOptions
{
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };

    Action action = Action::Run;
    QString workDir;                  // absolute; empty: the per-user folder
    int simulatedCameras = 0;         // 0: the attached cameras
    bool demoImages = false;          // the demo images instead of cameras, this start only
    std::optional<Language> language; // none: the stored language
    QString message;                  // the version, or why the start is refused
};

// Reads the program's arguments (the first one names the program). The texts
// come out in the language of the translators installed when parse() runs.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    static constexpr int refusedExitCode = 2;
    static constexpr int maxSimulatedCameras = 4;

    static StartOptions parse(const QStringList& arguments);
    // Needs the application object, whose first argument names the program.
    static QString helpText();
    // The arguments as the system passed them.
    static QStringList argumentsOf(int argc, char* argv[]);
    // The language the command line's own texts are shown in: the one asked
    // for, else the one the user's locale prefers.
    static Language messageLanguage(const StartOptions& options);
    // The exit code of a start that ends without a window.
    static int exitCode(const StartOptions& options);
};
