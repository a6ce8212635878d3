#include "FeatureTreeModel.h"

#include "korvid2.h"

#include <QSortFilterProxyModel>
#include <QVector>

namespace {

constexpr int valueBytes = 1024;
constexpr int typeRole = Qt::UserRole + 1;

QString typeName(int type)
{
    switch (type) {
    case KORVID2_FEATURE_CATEGORY:
        return FeatureTreeModel::tr("Category");
    case KORVID2_FEATURE_INTEGER:
        return FeatureTreeModel::tr("Integer");
    case KORVID2_FEATURE_FLOAT:
        return FeatureTreeModel::tr("Float");
    case KORVID2_FEATURE_BOOLEAN:
        return FeatureTreeModel::tr("Boolean");
    case KORVID2_FEATURE_ENUMERATION:
        return FeatureTreeModel::tr("Enumeration");
    case KORVID2_FEATURE_STRING:
        return FeatureTreeModel::tr("String");
    case KORVID2_FEATURE_COMMAND:
        return FeatureTreeModel::tr("Command");
    default:
        return FeatureTreeModel::tr("Other");
    }
}

QString accessName(int access)
{
    switch (access) {
    case KORVID2_ACCESS_READ:
        return FeatureTreeModel::tr("Read only");
    case KORVID2_ACCESS_WRITE:
        return FeatureTreeModel::tr("Write only");
    case KORVID2_ACCESS_READ_WRITE:
        return FeatureTreeModel::tr("Read/write");
    default:
        return FeatureTreeModel::tr("Not available");
    }
}

bool hasValue(int type) { return type != KORVID2_FEATURE_CATEGORY && type != KORVID2_FEATURE_COMMAND; }

QString readValue(int device, const QString& name)
{
    QByteArray buffer(valueBytes, '\0');
    if (CameraGetFeatureValue(device, name.toUtf8().constData(), buffer.data(), buffer.size()) != KORVID2_OK)
        return QString();
    return QString::fromUtf8(buffer.constData());
}

QList<QStandardItem*> rowOf(int device, const Korvid2Feature& feature)
{
    const QString name = QString::fromUtf8(feature.name);
    QList<QStandardItem*> row;
    for (int column = 0; column < FeatureTreeModel::ColumnCount; ++column) {
        auto* item = new QStandardItem;
        item->setEditable(false);
        item->setData(feature.type, typeRole);
        row << item;
    }
    row[FeatureTreeModel::Name]->setText(name);
    if (hasValue(feature.type) && (feature.access & KORVID2_ACCESS_READ))
        row[FeatureTreeModel::Value]->setText(readValue(device, name));
    row[FeatureTreeModel::Value]->setEditable(hasValue(feature.type) && feature.access == KORVID2_ACCESS_READ_WRITE);
    row[FeatureTreeModel::Type]->setText(typeName(feature.type));
    row[FeatureTreeModel::Unit]->setText(QString::fromUtf8(feature.unit));
    if (feature.hasRange)
        row[FeatureTreeModel::Range]->setText(
            QStringLiteral("%1 … %2").arg(QString::number(feature.minimum), QString::number(feature.maximum)));
    row[FeatureTreeModel::Access]->setText(accessName(feature.access));
    return row;
}

} // namespace

FeatureTreeModel::FeatureTreeModel(QObject* parent)
    : QStandardItemModel(0, ColumnCount, parent)
{
    retranslateHeader();
}

void FeatureTreeModel::retranslateHeader()
{
    setHorizontalHeaderLabels({tr("Feature"), tr("Value"), tr("Type"), tr("Unit"), tr("Range"), tr("Access")});
}

bool FeatureTreeModel::load(int device)
{
    removeRows(0, rowCount());
    dev = device;
    int count = 0;
    if (CameraGetFeatureCount(device, &count) != KORVID2_OK)
        return false;
    // The category open at each depth; a feature deeper than any open one
    // goes under the deepest.
    QVector<QStandardItem*> open{invisibleRootItem()};
    for (int index = 0; index < count; ++index) {
        Korvid2Feature feature{};
        if (CameraGetFeature(device, index, &feature) != KORVID2_OK)
            continue;
        const int depth = std::max(0, std::min(feature.depth, open.size() - 1));
        open.resize(depth + 1);
        const QList<QStandardItem*> row = rowOf(device, feature);
        open[depth]->appendRow(row);
        if (feature.type == KORVID2_FEATURE_CATEGORY)
            open.append(row.first());
    }
    return true;
}

bool FeatureTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || index.column() != Value || !(flags(index) & Qt::ItemIsEditable))
        return QStandardItemModel::setData(index, value, role);
    const QString name = index.siblingAtColumn(Name).data().toString();
    const QString text = value.toString();
    QByteArray message(valueBytes, '\0');
    const int status =
        CameraSetFeatureValue(dev, name.toUtf8().constData(), text.toUtf8().constData(), message.data(), message.size());
    refreshValue(index);
    if (status != KORVID2_OK) {
        const QString reason = QString::fromUtf8(message.constData());
        emit refused(name, reason.isEmpty() ? tr("The camera did not take %1.").arg(text) : reason);
        return false;
    }
    return true;
}

// What the camera holds now, whether it took the value or not.
void FeatureTreeModel::refreshValue(const QModelIndex& index)
{
    const QString name = index.siblingAtColumn(Name).data().toString();
    QStandardItemModel::setData(index, readValue(dev, name), Qt::EditRole);
}

void FeatureTreeModel::configureFilter(QSortFilterProxyModel& filter)
{
    filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
    filter.setFilterKeyColumn(Name);
    filter.setRecursiveFilteringEnabled(true);
}
