#include "WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString WorkFolder::perUserPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vistrel");
}

QStringList WorkFolder::seed(const QString& folder, const QStringList& samples)
{
    if (!QDir().mkpath(folder))
        return {tr("Cannot make the working folder %1.").arg(QDir::toNativeSeparators(folder))};
    QStringList problems;
    for (const QString& sample : samples) {
        const QString target = QDir(folder).filePath(QFileInfo(sample).fileName());
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        QFile source(sample);
        if (!source.copy(target)) {
            problems << tr("Cannot copy %1 into %2: %3")
                            .arg(QDir::toNativeSeparators(sample), QDir::toNativeSeparators(folder), source.errorString());
            continue;
        }
        // A sample installed read-only must still be editable as the user's own file.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    }
    return problems;
}

QString WorkFolder::unusableReason(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return tr("The working folder %1 does not exist.").arg(QDir::toNativeSeparators(folder));
    if (!info.isDir())
        return tr("%1 is not a folder.").arg(QDir::toNativeSeparators(folder));
    if (!info.isWritable())
        return tr("The working folder %1 cannot be written.").arg(QDir::toNativeSeparators(folder));
    return {};
}

QString WorkFolder::enter(const QString& folder)
{
    const QString unusable = unusableReason(folder);
    if (!unusable.isEmpty())
        return unusable;
    if (!QDir::setCurrent(folder))
        return tr("Cannot enter the working folder %1.").arg(QDir::toNativeSeparators(folder));
    return {};
}
