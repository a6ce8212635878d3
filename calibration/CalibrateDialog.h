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
    // emptied and disabled. A slot in use that neither the list nor an earlier
    // OK gave a count shows an empty field. OK hands back every field's count
    // (0 for one that is empty or not a number); Cancel or Escape nothing.
    std::optional<GridCounts> askCounts(const QString& xList, const QString& yList, int cameraCount);

    // Re-applies the texts after the application's translator changed.
    void retranslate();

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    void setCounts(const QString& xList, const QString& yList, int cameraCount);
    std::array<QLineEdit*, 4> xFields() const;
    std::array<QLineEdit*, 4> yFields() const;

    Ui::CalibrateDialog* ui;
    std::array<int, 4> xValues{};
    std::array<int, 4> yValues{};
    // Whether a slot's count has been given at all, by a stored list or an OK.
    std::array<bool, 4> xKnown{};
    std::array<bool, 4> yKnown{};
};
