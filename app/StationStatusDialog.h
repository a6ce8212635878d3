#pragma once

#include "StreamHealth.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <vector>

class QPushButton;
class QTableWidget;

// Help → Station Status: every camera's stream health in a table that
// follows the counts while it is open, and a button that copies it as text.
class StationStatusDialog : public QDialog
{
    Q_OBJECT

public:
    using Counts = std::function<std::vector<StreamCounts>()>;

    StationStatusDialog(Counts counts, QWidget* parent = nullptr);

    QTableWidget* table() const { return cells; }
    // Puts the table on the clipboard as text.
    void copy();
    void retranslate();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    Counts counts;
    QTableWidget* cells = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* closeButton = nullptr;
    QTimer refreshTimer;
};
