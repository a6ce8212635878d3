// Tools' "Camera Features…": the chosen camera's feature tree, searched by
// name, its writable values edited in place, and its writable features saved
// to and loaded from a feature set file.
#pragma once

#include <QDialog>

class FeatureTreeModel;
class QSortFilterProxyModel;
class SettingHost;

namespace Ui {
class FeatureDialog;
}

class FeatureDialog : public QDialog
{
    Q_OBJECT

public:
    FeatureDialog(QWidget* parent, SettingHost& host);
    ~FeatureDialog() override;

    // Shows the dialog for the cameras in use, modally.
    static void run(QWidget* parent, SettingHost& host);

private:
    void chooseCamera(int index);
    void saveSet();
    void loadSet();
    void showRefusal(const QString& feature, const QString& reason);

    Ui::FeatureDialog* ui = nullptr;
    SettingHost& host;
    FeatureTreeModel* model = nullptr;
    QSortFilterProxyModel* filter = nullptr;
};
