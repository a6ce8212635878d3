#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Files that are created, never replaced.
class NewFile
{
    Q_DECLARE_TR_FUNCTIONS(NewFile)

public:
    // `path`, or when a file of that name exists, the same name with "-1",
    // "-2", ... before its extension: the first one free.
    static QString candidate(const QString& path, int attempt);

    // Writes `bytes` to the first free candidate of `path`, created and
    // opened in one step, so that two writers never pick the same name and
    // no file is ever replaced. Sets `written` to the path used; returns why
    // it failed, empty on success. A file that fails part way is removed.
    static QString write(const QString& path, const QByteArray& bytes, QString& written);
};
