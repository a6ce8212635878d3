#include "KeyboardHelp.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

KeyboardHelp::KeyboardHelp(QWidget& window, QMenu& helpMenu)
    : QObject(&window)
    , window(window)
{
    action = new QAction(&window);
    action->setObjectName("actionKeyboard_Shortcuts");
    action->setShortcut(QKeySequence(Qt::Key_F1));
    window.addAction(action);
    helpMenu.addAction(action);
    connect(action, &QAction::triggered, this, &KeyboardHelp::showHelp);
    retranslate();
    window.installEventFilter(this);
}

bool KeyboardHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::eventFilter(watched, event);
}

QList<KeyboardHelp::Row> KeyboardHelp::rows(const QWidget& window)
{
    QList<Row> fromActions;
    QSet<const QAction*> seen;
    for (const QAction* each : window.findChildren<QAction*>()) {
        if (each->shortcut().isEmpty() || seen.contains(each))
            continue;
        seen.insert(each);
        QString name = each->text();
        name.remove('&');
        QStringList keys;
        for (const QKeySequence& key : each->shortcuts())
            keys << key.toString(QKeySequence::NativeText);
        fromActions << Row(name, keys.join(", "));
    }
    std::sort(fromActions.begin(), fromActions.end(),
              [](const Row& a, const Row& b) { return a.first.localeAwareCompare(b.first) < 0; });
    return fromActions + QList<Row>{
        {tr("Zoom about the pointer"), tr("Ctrl + mouse wheel")},
        {tr("Move a picture"), tr("Drag it with the left button")},
        {tr("Full screen, Save Single, Trigger"), tr("Right-click a picture")},
        {tr("Move the selected marks or the grabbed corner by a pixel"), tr("Arrow keys or W, A, S, D")},
        {tr("Delete the selected marks"), tr("Delete")},
        {tr("Cancel the mark being drawn"), tr("Esc")},
        {tr("Take a snapshot from any program on the desktop"), tr("Ctrl+W")},
    };
}

void KeyboardHelp::retranslate()
{
    action->setText(tr("Keyboard Shortcuts"));
    if (dialog) {
        dialog->setWindowTitle(tr("Keyboard Shortcuts"));
        fill();
    }
}

void KeyboardHelp::showHelp()
{
    if (!dialog) {
        dialog = new QDialog(&window);
        dialog->setObjectName("keyboardHelp");
        shown = new QTableWidget(dialog);
        shown->setEditTriggers(QAbstractItemView::NoEditTriggers);
        shown->verticalHeader()->hide();
        shown->horizontalHeader()->setStretchLastSection(true);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(shown);
        dialog->resize(560, 520);
        retranslate();
    }
    fill();
    dialog->show();
    dialog->raise();
}

// Read when shown: the language and the actions' keys may have changed.
void KeyboardHelp::fill()
{
    const QList<Row> all = rows(window);
    shown->clear();
    shown->setColumnCount(2);
    shown->setHorizontalHeaderLabels({tr("Action"), tr("Key or gesture")});
    shown->setRowCount(all.size());
    for (int row = 0; row < all.size(); ++row) {
        shown->setItem(row, 0, new QTableWidgetItem(all[row].first));
        shown->setItem(row, 1, new QTableWidgetItem(all[row].second));
    }
    shown->resizeColumnToContents(0);
}
