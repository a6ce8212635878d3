#pragma once

#include <QString>
#include <QStringList>

// Where the read-only files that come with the program lie: translations and
// samples. They are looked for relative to the running program first, so that
// an unpacked package works wherever it lies, then under the prefix the
// program was built for.
class InstalledFiles
{
public:
    explicit InstalledFiles(const QString& programDir);
    // For the running program; needs the application object.
    static InstalledFiles ofRunningProgram();

    QStringList dataFolders() const;
    // Where a translation is looked for, the first match winning: the
    // working folder's lang/, the program's own translations, then Qt's.
    QStringList translationFolders(const QString& workDir) const;
    // The full path of `name`.qm along translationFolders(); empty when none holds it.
    QString findTranslation(const QString& name, const QString& workDir) const;
    // The sample files a new working folder starts with, those that are installed.
    QStringList samples() const;

private:
    QString programDir;
};
