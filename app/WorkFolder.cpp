#include "WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString WorkFolder::perUserPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vistrel");
}

WorkFolder::Choice WorkFolder::choose(const QString& named, const QString& startFolder)
{
    if (!named.isEmpty())
        return {named, Choice::Why::Named};
    if (QFileInfo(QDir(startFolder).filePath(QStringLiteral("setting.ini"))).isFile())
        return {startFolder, Choice::Why::HoldsSettings};
    return {perUserPath(), Choice::Why::PerUser};
}

QString WorkFolder::Choice::logLine() const
{
    const QString where = QDir::toNativeSeparators(folder);
    switch (why) {
    case Why::Named:
        return QStringLiteral("Working folder %1: named by --workdir").arg(where);
    case Why::HoldsSettings:
        return QStringLiteral("Working folder %1: the folder started in, which holds setting.ini").arg(where);
    case Why::PerUser:
        break;
    }
    return QStringLiteral("Working folder %1: the per-user folder, as the folder started in holds no setting.ini")
        .arg(where);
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
    return {};
}

QString WorkFolder::readOnlyWarning(const QString& folder)
{
    if (QFileInfo(folder).isWritable())
        return {};
    return tr("The working folder %1 cannot be written: changed settings, calibrations, marks and snapshots "
              "saved there will not be kept.")
        .arg(QDir::toNativeSeparators(folder));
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
