#include "StationStatusDialog.h"

#include "StationStatusTable.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int refreshMs = 1000;

} // namespace

StationStatusDialog::StationStatusDialog(Counts counts, QWidget* parent)
    : QDialog(parent)
    , counts(std::move(counts))
{
    setObjectName("stationStatusDialog");
    cells = new QTableWidget(this);
    cells->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cells->verticalHeader()->hide();
    copyButton = new QPushButton(this);
    closeButton = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copyButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cells);
    layout->addLayout(buttons);
    connect(copyButton, &QPushButton::clicked, this, &StationStatusDialog::copy);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    refreshTimer.setInterval(refreshMs);
    connect(&refreshTimer, &QTimer::timeout, this, &StationStatusDialog::refresh);
    retranslate();
    resize(760, 220);
}

void StationStatusDialog::copy() { QApplication::clipboard()->setText(StationStatusTable::text(counts())); }

void StationStatusDialog::retranslate()
{
    setWindowTitle(tr("Station Status"));
    copyButton->setText(tr("Copy as Text"));
    closeButton->setText(tr("Close"));
    refresh();
}

void StationStatusDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    refresh();
    refreshTimer.start();
}

void StationStatusDialog::hideEvent(QHideEvent* event)
{
    refreshTimer.stop();
    QDialog::hideEvent(event);
}

void StationStatusDialog::refresh()
{
    const std::vector<StreamCounts> now = counts();
    const QStringList headers = StationStatusTable::headers();
    cells->setColumnCount(headers.size());
    cells->setHorizontalHeaderLabels(headers);
    cells->setRowCount(int(now.size()));
    for (int slot = 0; slot < int(now.size()); ++slot) {
        const QStringList row = StationStatusTable::row(slot, now[std::size_t(slot)]);
        for (int column = 0; column < row.size(); ++column) {
            QTableWidgetItem* item = cells->item(slot, column);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                cells->setItem(slot, column, item);
            }
            item->setText(row[column]);
        }
    }
    cells->resizeColumnsToContents();
}
