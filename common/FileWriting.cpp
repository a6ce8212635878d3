#include "FileWriting.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace FileWriting {

QString writeWhole(QFileDevice& file, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // After a short write the next one fails, and only that one sets the reason.
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
    return QString();
}

QString save(const QString& path, const QByteArray& bytes, bool directFallback)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(directFallback);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    const QString failed = writeWhole(file, bytes);
    if (!failed.isEmpty()) {
        file.cancelWriting();
        return failed;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

void logFailure(const QString& what, const QString& path, const QString& reason)
{
    qWarning().noquote() << "Save failed:" << what << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())
                         << "-" << reason;
}

} // namespace FileWriting
