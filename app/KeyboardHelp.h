#pragma once

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QAction;
class QDialog;
class QMenu;
class QTableWidget;
class QWidget;

// Help → Keyboard Shortcuts: every key the window's actions answer to, read
// from the actions themselves, and the keys and gestures of the view that
// belong to no action. Its texts follow the window's language.
class KeyboardHelp : public QObject
{
    Q_OBJECT

public:
    using Row = QPair<QString, QString>; // what it does, the key or gesture

    KeyboardHelp(QWidget& window, QMenu& helpMenu);

    // The window's actions that have a shortcut, by name, then the view's own.
    static QList<Row> rows(const QWidget& window);

    QAction* helpAction() const { return action; }
    QTableWidget* table() const { return shown; }
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHelp();
    void fill();

    QWidget& window;
    QAction* action = nullptr;
    QDialog* dialog = nullptr;
    QTableWidget* shown = nullptr;
};
