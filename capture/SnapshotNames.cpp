#include "SnapshotNames.h"

#include <QRegularExpression>

namespace SnapshotNames {
namespace {

bool isUnsafeCharacter(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\<>:\"|?*");
    return forbidden.contains(c) || c.category() == QChar::Other_Control;
}

bool isOnlyDots(const QString& name)
{
    return !name.isEmpty() && name.count(QLatin1Char('.')) == name.size();
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices on Windows whatever
// extension follows them.
bool isReservedStem(const QString& stem)
{
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return reserved.match(stem).hasMatch();
}

// The longest start of `name` whose UTF-8 takes at most `bytes`, never
// splitting a character (nor a surrogate pair).
QString cutToBytes(const QString& name, int bytes)
{
    int used = 0;
    int end = 0;
    while (end < name.size()) {
        const bool pair = name.at(end).isHighSurrogate() && end + 1 < name.size() && name.at(end + 1).isLowSurrogate();
        const int length = pair ? 2 : 1;
        const int size = name.midRef(end, length).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        end += length;
    }
    return name.left(end);
}

} // namespace

QString dateTimeName(const QDateTime& when)
{
    return QStringLiteral("snapshot-") + when.toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

QString extensionFor(SnapshotFileType type)
{
    switch (type) {
    case SnapshotFileType::Bmp:
        return QStringLiteral(".bmp");
    case SnapshotFileType::Jpeg:
        return QStringLiteral(".jpg");
    case SnapshotFileType::Png:
        return QStringLiteral(".png");
    }
    return QString();
}

QByteArray formatFor(SnapshotFileType type)
{
    return extensionFor(type).mid(1).toLatin1();
}

QString safeBarcodeName(const QString& barcode)
{
    if (isOnlyDots(barcode))
        return QStringLiteral("_");
    QString name;
    name.reserve(barcode.size());
    for (QChar c : barcode)
        name += isUnsafeCharacter(c) ? QChar(QLatin1Char('_')) : c;
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    name = cutToBytes(name, maxBarcodeNameBytes);
    const int dot = name.indexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    if (isReservedStem(stem))
        name = QStringLiteral("_") + name.mid(stem.size());
    return name;
}

QString nameForBarcode(const QString& barcode, const QDateTime& when)
{
    return barcode.isEmpty() ? dateTimeName(when) : safeBarcodeName(barcode);
}

bool isUsableFolder(const QString& folder)
{
    return !folder.trimmed().isEmpty();
}

} // namespace SnapshotNames
