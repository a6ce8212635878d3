#include "NewFile.h"

#include "FileWriting.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Far more than a burst within one millisecond or a barcode used again and
// again: beyond it the folder is full of one name, and that is an error.
constexpr int attemptLimit = 10000;

} // namespace

QString NewFile::candidate(const QString& path, int attempt)
{
    if (attempt == 0)
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    const QString numbered = stem + QLatin1Char('-') + QString::number(attempt);
    return suffix.isEmpty() ? numbered : numbered + QLatin1Char('.') + suffix;
}

QString NewFile::write(const QString& path, const QByteArray& bytes, QString& written)
{
    for (int attempt = 0; attempt < attemptLimit; ++attempt) {
        const QString name = candidate(path, attempt);
        QFile file(name);
        // Unbuffered, so that a full disk says so rather than "Unknown error".
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (file.exists() && !QFileInfo(name).isDir())
                continue;
            return file.errorString();
        }
        written = name;
        const QString error = FileWriting::writeWhole(file, bytes);
        if (!error.isEmpty()) {
            file.remove();
            return error;
        }
        return QString();
    }
    return tr("every name like %1 is taken").arg(path);
}
