#pragma once

#include <QDialog>
#include <QSize>

#include <optional>

namespace Ui {
class BoardDialog;
}

// Asks how many inner corners of the chessboard every camera sees at
// least, across and down, so that finding the board can tell it from
// whatever else a frame shows.
class BoardDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BoardDialog(QWidget* parent = nullptr);
    ~BoardDialog() override;

    // Shows `initial` and asks; the counts on OK, nothing on Cancel or Escape.
    std::optional<QSize> askCorners(QSize initial);

    void retranslate();

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    Ui::BoardDialog* ui;
};
