// One camera's feature tree as an item model: name, value, type, unit, range
// and access per feature, each category holding its features. A writable
// value is edited in place; the camera decides whether it takes it, and a
// refused value is read back from the camera and reported.
#pragma once

#include <QStandardItemModel>

class FeatureTreeModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Column { Name, Value, Type, Unit, Range, Access, ColumnCount };

    explicit FeatureTreeModel(QObject* parent = nullptr);

    // Reads the tree of the library's device `device`; false (and an empty
    // model) when the camera does not answer.
    bool load(int device);
    int device() const { return dev; }

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Matches names case-blind and keeps a category whose feature matches.
    static void configureFilter(class QSortFilterProxyModel& filter);

signals:
    void refused(const QString& feature, const QString& reason);

private:
    void retranslateHeader();
    void refreshValue(const QModelIndex& index);

    int dev = -1;
};
