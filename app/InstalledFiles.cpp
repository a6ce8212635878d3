#include "InstalledFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {

const char* const sampleNames[] = {"setting.ini", "mark0.txt", "measurement-marks.txt"};

void appendFolder(QStringList& folders, const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (!folders.contains(clean))
        folders << clean;
}

} // namespace

InstalledFiles::InstalledFiles(const QString& programDir)
    : programDir(programDir)
{
}

InstalledFiles InstalledFiles::ofRunningProgram()
{
    return InstalledFiles(QCoreApplication::applicationDirPath());
}

QStringList InstalledFiles::dataFolders() const
{
    QStringList folders;
    appendFolder(folders, QDir(programDir).filePath(QStringLiteral(VISTREL_DATA_FROM_PROGRAM)));
    appendFolder(folders, QStringLiteral(VISTREL_DATA_DIR));
    return folders;
}

QStringList InstalledFiles::translationFolders(const QString& workDir) const
{
    QStringList folders;
    appendFolder(folders, QDir(workDir).filePath(QStringLiteral("lang")));
    for (const QString& data : dataFolders())
        appendFolder(folders, data + QStringLiteral("/translations"));
    appendFolder(folders, QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    return folders;
}

QString InstalledFiles::findTranslation(const QString& name, const QString& workDir) const
{
    for (const QString& folder : translationFolders(workDir)) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".qm"));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QStringList InstalledFiles::samples() const
{
    QStringList found;
    for (const char* name : sampleNames) {
        for (const QString& data : dataFolders()) {
            const QString path = data + QStringLiteral("/samples/") + QLatin1String(name);
            if (QFileInfo(path).isFile()) {
                found << path;
                break;
            }
        }
    }
    return found;
}
