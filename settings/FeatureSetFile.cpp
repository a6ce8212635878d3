#include "FeatureSetFile.h"

#include "korvid2.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTextStream>
#include <QVector>

namespace {

constexpr int valueBytes = 1024;

QString tr(const char* text) { return QCoreApplication::translate("FeatureSetFile", text); }

bool storable(const Korvid2Feature& feature)
{
    switch (feature.type) {
    case KORVID2_FEATURE_INTEGER:
    case KORVID2_FEATURE_FLOAT:
    case KORVID2_FEATURE_BOOLEAN:
    case KORVID2_FEATURE_ENUMERATION:
    case KORVID2_FEATURE_STRING:
        return feature.access == KORVID2_ACCESS_READ_WRITE;
    default:
        return false;
    }
}

// The names of the writable features in the tree's order.
QStringList writableFeatures(int device)
{
    QStringList names;
    int count = 0;
    if (CameraGetFeatureCount(device, &count) != KORVID2_OK)
        return names;
    for (int index = 0; index < count; ++index) {
        Korvid2Feature feature{};
        if (CameraGetFeature(device, index, &feature) == KORVID2_OK && storable(feature))
            names << QString::fromUtf8(feature.name);
    }
    return names;
}

} // namespace

namespace FeatureSetFile {

QString save(int device, const QString& cameraName, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return tr("Cannot write %1: %2").arg(path, file.errorString());
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << "# Vistrel camera feature set\n# " << cameraName << '\n';
    for (const QString& name : writableFeatures(device)) {
        QByteArray value(valueBytes, '\0');
        if (CameraGetFeatureValue(device, name.toUtf8().constData(), value.data(), value.size()) != KORVID2_OK)
            continue;
        const QString text = QString::fromUtf8(value.constData());
        // A line break would split the entry: such a value is left out.
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
            continue;
        out << name << '=' << text << '\n';
    }
    out.flush();
    if (!file.commit())
        return tr("Cannot write %1: %2").arg(path, file.errorString());
    return QString();
}

LoadResult load(int device, const QString& path)
{
    LoadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        result.error = tr("Cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QHash<QString, QString> values;
    QStringList fileOrder;
    for (int lineNumber = 1; !in.atEnd(); ++lineNumber) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        const QString name = line.left(equals).trimmed();
        if (equals <= 0 || name.isEmpty()) {
            result.refusals << tr("Line %1: not a feature and its value").arg(lineNumber);
            continue;
        }
        if (!values.contains(name))
            fileOrder << name;
        values.insert(name, line.mid(equals + 1));
    }
    for (const QString& name : writableFeatures(device)) {
        if (!values.contains(name))
            continue;
        QByteArray message(valueBytes, '\0');
        const QString value = values.take(name);
        if (CameraSetFeatureValue(device, name.toUtf8().constData(), value.toUtf8().constData(), message.data(),
                                  message.size()) == KORVID2_OK)
            ++result.applied;
        else
            result.refusals << QStringLiteral("%1: %2").arg(name, QString::fromUtf8(message.constData()));
    }
    for (const QString& name : fileOrder) {
        if (values.contains(name))
            result.refusals << tr("%1: this camera has no such writable feature").arg(name);
    }
    return result;
}

} // namespace FeatureSetFile
