#pragma once

#include <QDialog>

#include <array>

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

    // Takes the stored lists ("5,3,5") for the first `cameraCount` slots and
    // fills the fields; the fields of unused slots are emptied and disabled.
    // A slot in use that neither the list nor an earlier OK gave a count
    // shows an empty field.
    void setCounts(const QString& xList, const QString& yList, int cameraCount);

    // The counts taken by the last OK (0 for a field that was empty or not a number).
    const std::array<int, 4>& xCounts() const { return xValues; }
    const std::array<int, 4>& yCounts() const { return yValues; }

    // Re-applies the texts after the application's translator changed.
    void retranslate();

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    std::array<QLineEdit*, 4> xFields() const;
    std::array<QLineEdit*, 4> yFields() const;

    Ui::CalibrateDialog* ui;
    std::array<int, 4> xValues{};
    std::array<int, 4> yValues{};
    // Whether a slot's count has been given at all, by a stored list or an OK.
    std::array<bool, 4> xKnown{};
    std::array<bool, 4> yKnown{};
};
