#include "Translation.h"

#include "InstalledFiles.h"

#include <QCoreApplication>

Translation::Translation(const QString& workDir)
    : workDir(workDir)
{
}

void Translation::use(Language language)
{
    QCoreApplication::removeTranslator(&own);
    QCoreApplication::removeTranslator(&qt);
    if (language != Language::Chinese)
        return;
    const InstalledFiles files = InstalledFiles::ofRunningProgram();
    if (own.load(files.findTranslation(programName(), workDir)))
        QCoreApplication::installTranslator(&own);
    if (qt.load(files.findTranslation(qtName(), workDir)))
        QCoreApplication::installTranslator(&qt);
}
