#pragma once

#include "GridCounts.h"

#include <QDialog>

#include <array>
#include <optional>

class QLineEdit;

namespace Ui {
class CalibrateDialog;
}

// Asks for the grid counts of each camera in use: how many cells lie
// between its marked corners across (X) and down (Y).
class CalibrateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CalibrateDialog(QWidget* parent = nullptr);
    ~CalibrateDialog() override;

    // Shows the counts of the stored lists ("5,3,5") for the first
    // `cameraCount` slots and asks for them; the fields of unused slots are
    // emptied and disabled. A slot in use beyond the list that no earlier OK
    // gave a count shows the list's last count. OK takes the counts only when
    // every camera in use has counts of 1 or more, and otherwise says which
    // field is wrong and stays open; it hands back every field's count (0 for
    // the disabled ones). Cancel or Escape hands back nothing.
    std::optional<GridCounts> askCounts(const QString& xList, const QString& yList, int cameraCount);

    // Re-applies the texts after the application's translator changed.
    void retranslate();

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    void setCounts(const QString& xList, const QString& yList, int cameraCount);
    bool refuseCounts();
    void showProblem(const QString& problem);
    std::array<QLineEdit*, 4> xFields() const;
    std::array<QLineEdit*, 4> yFields() const;

    Ui::CalibrateDialog* ui;
    int camerasInUse = 0;
    std::array<int, 4> xValues{};
    std::array<int, 4> yValues{};
    // Whether a slot's count has been given at all, by a stored list or an OK.
    std::array<bool, 4> xKnown{};
    std::array<bool, 4> yKnown{};
};
