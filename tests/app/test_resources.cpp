// The compiled-in icons, the main form's actions, menus and tool bar, the
// Chinese translation of every form, and the about box.
#include "AboutDialog.h"
#include "ui_AboutDialog.h"
#include "ui_BoardDialog.h"
#include "ui_CalibrateDialog.h"
#include "ui_MainWindow.h"
#include "ui_SettingDialog.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QImageReader>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

struct ExpectedAction
{
    const char* name;
    const char* text;
    const char* shortcut;
    bool checkable;
    const char* icon;
};

// Declaration order of the form.
const ExpectedAction expectedActions[] = {
    {"action_Play", "&Play", "", false, ":/icon/play"},
    {"action_Stop", "Pa&use", "", false, ":/icon/pause"},
    {"action_Save", "&Save", "", false, ":/icon/save"},
    {"actionExit", "Exit", "", false, nullptr},
    {"actionZoom_In", "Zoom In", "", false, ":/icon/zoomin"},
    {"actionZoom_Out", "Zoom Out", "", false, ":/icon/zoomout"},
    {"actionReset", "Reset", "", false, ":/icon/view-refresh"},
    {"action_Setting", "&Setting", "", false, ":/icon/setting"},
    {"actionEnglish_Chinese", "English<->Chinese", "", false, nullptr},
    {"actionAbout", "About ", "", false, nullptr},
    {"actionIO_Control", "IO Control", "", false, nullptr},
    {"actionZoom_Fit", "Zoom Fit", "", false, ":/icon/res/zoomfit.png"},
    {"actionRearrange", "Rearrange", "", false, ":/icon/res/switch.ico"},
    {"LOGO", "LOGO", "", false, ":/image/logo"},
    {"actionTrigger", "Trigger", "", false, ":/icon/res/trigger.png"},
    {"actionSave_Single", "Save Single", "", false, ":/icon/filesave"},
    {"actionTilt", "Tilt", "", false, ":/icon/res/cross.png"},
    {"actionClear", "Clear", "", false, ":/icon/res/brush.png"},
    {"actionExecute", "Execute", "", false, ":/icon/res/transform.png"},
    {"actionEnable", "Enable", "", true, ":/icon/res/enable.png"},
    {"actionSave_Corner", "Save Corner", "", false, ":/icon/res/marksave.png"},
    {"actionLoad_Corner", "Load Corner", "", false, ":/icon/res/markload.png"},
    {"actionBarcode", "Barcode", "", false, ":/icon/res/tip.png"},
    {"actionDate_Time", "Date Time", "", false, ":/icon/res/dt.png"},
    {"actionFull_screen", "Full screen", "F4", false, nullptr},
    {"actionExit_full_screen", "Exit full screen", "Esc", false, nullptr},
    {"actionFreeze", "Freeze", "", true, ":/icon/res/playstop.png"},
    {"actionFind_Corners", "Find Corners", "", false, ":/icon/res/findcorners.png"},
};

QStringList objectNames(const QList<QAction*>& actions)
{
    QStringList names;
    for (const QAction* action : actions)
        names << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    return names;
}

QImage rendered(const QIcon& icon)
{
    return icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Any of the program's forms, built as the program builds it.
template <class FormUi, class Base>
struct BuiltForm : Base
{
    FormUi ui;
    BuiltForm() { ui.setupUi(this); }
};

using Form = BuiltForm<Ui::MainWindow, QMainWindow>;

std::unique_ptr<QWidget> buildForm(const QString& name)
{
    if (name == "MainWindow")
        return std::make_unique<BuiltForm<Ui::MainWindow, QMainWindow>>();
    if (name == "AboutDialog")
        return std::make_unique<BuiltForm<Ui::AboutDialog, QDialog>>();
    if (name == "SettingDialog")
        return std::make_unique<BuiltForm<Ui::SettingDialog, QDialog>>();
    if (name == "BoardDialog")
        return std::make_unique<BuiltForm<Ui::BoardDialog, QDialog>>();
    return std::make_unique<BuiltForm<Ui::CalibrateDialog, QDialog>>();
}

// The user-visible texts a form sets: titles, captions, items, tool tips.
QStringList visibleTexts(QWidget* form)
{
    QStringList texts{form->windowTitle()};
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets.prepend(form);
    for (QWidget* widget : widgets) {
        // A tool-bar button shows its action's texts, taken up below.
        if (auto* tool = qobject_cast<QToolButton*>(widget); tool && tool->defaultAction())
            continue;
        texts << widget->toolTip();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            texts << group->title();
        else if (auto* menu = qobject_cast<QMenu*>(widget))
            texts << menu->title();
        else if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
    }
    for (const QAction* action : form->findChildren<QAction*>())
        texts << action->text();
    // Numbers and value read-outs are not words to translate.
    QStringList words;
    for (const QString& text : texts) {
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }) && !words.contains(text))
            words << text;
    }
    return words;
}

// Installs the Chinese translation for as long as it lives.
class ChineseTranslation
{
public:
    ChineseTranslation()
    {
        loaded = translator.load(QStringLiteral(VISTREL_QM_FILE));
        if (loaded)
            QCoreApplication::installTranslator(&translator);
    }
    ~ChineseTranslation() { QCoreApplication::removeTranslator(&translator); }
    bool loaded = false;

private:
    QTranslator translator;
};

} // namespace

class ResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void resourceLoadsAsImage_data();
    void resourceLoadsAsImage();
    void formHasActionsInDeclarationOrder();
    void actionsCarryTextsShortcutsAndIcons_data();
    void actionsCarryTextsShortcutsAndIcons();
    void menusHoldActionsInOrder_data();
    void menusHoldActionsInOrder();
    void toolBarHoldsActionsInOrder();
    void hiddenActionsAreNowhere();
    void centralViewIsSetUp();
    void translationTurnsFormChineseAndBack();
    void everyFormTextIsTranslated();
    void everyFormTextHasTranslation_data();
    void everyFormTextHasTranslation();
    void translationSourceHasNothingUnfinished();
    void aboutBoxShowsLogoAndClosesWithItsButton();
    void aboutBoxRetranslates();
};

void ResourcesTest::resourceLoadsAsImage_data()
{
    QTest::addColumn<QString>("path");
    const char* const paths[] = {
        ":/icon/app", ":/icon/play", ":/icon/pause", ":/icon/save", ":/icon/filesave",
        ":/icon/zoomin", ":/icon/zoomout", ":/icon/view-refresh", ":/icon/setting", ":/image/logo",
        ":/icon/res/transform.png", ":/icon/res/playstop.png", ":/icon/res/hlayout.png",
        ":/icon/res/vlayout.png", ":/icon/res/window1.png", ":/icon/res/window2.png",
        ":/icon/res/cross.png", ":/icon/res/dt.png", ":/icon/res/marksave.png",
        ":/icon/res/enable.png", ":/icon/res/switch.ico", ":/icon/res/tip.png",
        ":/icon/res/markload.png", ":/icon/res/zoomfit.png", ":/icon/res/brush.png",
        ":/icon/res/trigger.png", ":/icon/res/findcorners.png",
    };
    for (const char* path : paths)
        QTest::newRow(path) << QString::fromLatin1(path);
}

void ResourcesTest::resourceLoadsAsImage()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(path), qPrintable(path));

    // A path that names a raster format must hold that format, not merely
    // something a content probe happens to recognise.
    const QString suffix = QFileInfo(path).suffix();
    if (!suffix.isEmpty()) {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        QCOMPARE(QString::fromLatin1(reader.format()), suffix);
    }

    const QPixmap pixmap(path);
    QVERIFY(!pixmap.isNull());
    QVERIFY2(pixmap.width() >= 16 && pixmap.width() <= 256, qPrintable(QString::number(pixmap.width())));
    QCOMPARE(pixmap.width(), pixmap.height());

    const QImage icon = rendered(QIcon(path));
    QCOMPARE(icon.size(), QSize(24, 24));
    // Something is drawn: not fully transparent and not a single flat colour.
    bool opaqueSeen = false;
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            opaqueSeen |= qAlpha(icon.pixel(x, y)) > 200;
            colours.insert(icon.pixel(x, y));
        }
    QVERIFY(opaqueSeen);
    QVERIFY(colours.size() > 2);
}

void ResourcesTest::formHasActionsInDeclarationOrder()
{
    Form form;
    QCOMPARE(form.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(form.size(), QSize(1100, 597));
    QCOMPARE(form.windowTitle(), QStringLiteral("Vistrel"));

    QStringList expected;
    for (const ExpectedAction& action : expectedActions)
        expected << QString::fromLatin1(action.name);
    QStringList found;
    for (const QAction* action : form.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!action->objectName().isEmpty())
            found << action->objectName();
    }
    QCOMPARE(found.size(), 28);
    QCOMPARE(found, expected);
}

void ResourcesTest::actionsCarryTextsShortcutsAndIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QString>("icon");
    for (const ExpectedAction& action : expectedActions)
        QTest::newRow(action.name) << action.name << action.text << action.shortcut << action.checkable
                                   << (action.icon ? QString::fromLatin1(action.icon) : QString());
}

void ResourcesTest::actionsCarryTextsShortcutsAndIcons()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(bool, checkable);
    QFETCH(QString, icon);

    Form form;
    const QAction* action = form.findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(action->isCheckable(), checkable);
    QVERIFY(!action->isChecked());
    if (icon.isEmpty()) {
        QVERIFY(action->icon().isNull());
    } else {
        QVERIFY(!action->icon().isNull());
        QCOMPARE(rendered(action->icon()), rendered(QIcon(icon)));
    }
}

void ResourcesTest::menusHoldActionsInOrder_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("file") << 0 << "menu_File" << "&File"
                          << QStringList{"action_Play", "action_Stop", "action_Save", "actionExit", "actionFreeze"};
    QTest::newRow("view") << 1 << "menu_View" << "&View"
                          << QStringList{"actionZoom_In", "actionZoom_Out", "actionZoom_Fit", "actionReset", "|",
                                         "actionFull_screen", "actionExit_full_screen"};
    QTest::newRow("tools") << 2 << "menu_Set" << "&Tools"
                           << QStringList{"action_Setting", "actionBarcode", "actionDate_Time"};
    QTest::newRow("calibrate") << 3 << "menuCalibrate" << "Calibrate"
                               << QStringList{"actionTilt", "actionFind_Corners", "actionClear", "actionExecute",
                                              "actionEnable", "actionSave_Corner", "actionLoad_Corner"};
    QTest::newRow("language") << 4 << "menu_Language" << "&Language" << QStringList{"actionEnglish_Chinese"};
    QTest::newRow("help") << 5 << "menu_Help" << "&Help" << QStringList{"actionAbout"};
}

void ResourcesTest::menusHoldActionsInOrder()
{
    QFETCH(int, position);
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, items);

    Form form;
    QCOMPARE(form.ui.menuBar->objectName(), QStringLiteral("menuBar"));
    const QList<QAction*> bar = form.ui.menuBar->actions();
    QCOMPARE(bar.size(), 6);
    QMenu* found = bar.at(position)->menu();
    QVERIFY(found);
    QCOMPARE(found->objectName(), menu);
    QCOMPARE(found->title(), title);
    QCOMPARE(objectNames(found->actions()), items);
}

void ResourcesTest::toolBarHoldsActionsInOrder()
{
    Form form;
    QCOMPARE(form.ui.toolBar->objectName(), QStringLiteral("toolBar"));
    QCOMPARE(form.ui.toolBar->windowTitle(), QStringLiteral("toolBar"));
    QCOMPARE(form.toolBarArea(form.ui.toolBar), Qt::TopToolBarArea);
    const QStringList expected{
        "action_Play", "action_Stop", "actionFreeze", "action_Save", "actionZoom_In", "actionZoom_Out",
        "actionZoom_Fit", "actionReset", "action_Setting", "actionBarcode", "actionDate_Time", "|",
        "actionRearrange", "actionTilt", "actionFind_Corners", "actionExecute", "actionEnable", "actionClear",
        "actionSave_Corner", "actionLoad_Corner", "LOGO"};
    QCOMPARE(objectNames(form.ui.toolBar->actions()), expected);
}

void ResourcesTest::hiddenActionsAreNowhere()
{
    Form form;
    for (QAction* action : {form.ui.actionTrigger, form.ui.actionSave_Single, form.ui.actionIO_Control}) {
        QVERIFY2(action->associatedWidgets().isEmpty(), qPrintable(action->objectName()));
    }
}

void ResourcesTest::centralViewIsSetUp()
{
    Form form;
    QGraphicsView* view = form.ui.gvMain;
    QCOMPARE(form.centralWidget()->objectName(), QStringLiteral("centralWidget"));
    QCOMPARE(view->parentWidget(), form.centralWidget());
    QCOMPARE(view->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(view->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(view->sizePolicy().horizontalStretch(), 100);
    QCOMPARE(view->sizePolicy().verticalStretch(), 100);
    QCOMPARE(view->minimumSize(), QSize(500, 500));
    QCOMPARE(view->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(view->backgroundBrush().style(), Qt::SolidPattern);
    QCOMPARE(view->backgroundBrush().color(), QColor(127, 127, 127, 255));

    QCOMPARE(form.ui.horizontalLayout->spacing(), 0);
    QCOMPARE(form.ui.horizontalLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(form.ui.statusBar->objectName(), QStringLiteral("statusBar"));
}

void ResourcesTest::translationTurnsFormChineseAndBack()
{
    Form form;
    {
        ChineseTranslation chinese;
        QVERIFY2(chinese.loaded, VISTREL_QM_FILE);
        form.ui.retranslateUi(&form);
        QCOMPARE(form.ui.menu_File->title(), QString::fromUtf8("文件(&F)"));
        QCOMPARE(form.ui.action_Play->text(), QString::fromUtf8("播放(&P)"));
        QCOMPARE(form.ui.actionZoom_Fit->toolTip(), QString::fromUtf8("适应窗口"));
        QCOMPARE(form.ui.actionFull_screen->shortcut(), QKeySequence(Qt::Key_F4));
        QCOMPARE(form.windowTitle(), QStringLiteral("Vistrel"));
    }
    form.ui.retranslateUi(&form);
    QCOMPARE(form.ui.menu_File->title(), QStringLiteral("&File"));
    QCOMPARE(form.ui.action_Play->text(), QStringLiteral("&Play"));
    QCOMPARE(form.ui.actionExit_full_screen->shortcut(), QKeySequence(Qt::Key_Escape));
}

void ResourcesTest::everyFormTextIsTranslated()
{
    Form english;
    Form chinese;
    ChineseTranslation translation;
    QVERIFY(translation.loaded);
    chinese.ui.retranslateUi(&chinese);

    const QList<QAction*> englishActions = english.findChildren<QAction*>();
    for (const QAction* action : englishActions) {
        if (action->objectName().isEmpty() || action->isSeparator())
            continue;
        const QAction* translated = chinese.findChild<QAction*>(action->objectName());
        QVERIFY(translated);
        QVERIFY2(translated->text() != action->text(), qPrintable(action->objectName()));
        QVERIFY2(translated->toolTip() != action->toolTip(), qPrintable(action->objectName()));
    }
    for (const QMenu* menu : english.findChildren<QMenu*>()) {
        const QMenu* translated = chinese.findChild<QMenu*>(menu->objectName());
        QVERIFY2(translated->title() != menu->title(), qPrintable(menu->objectName()));
    }
    QVERIFY(chinese.ui.toolBar->windowTitle() != english.ui.toolBar->windowTitle());
}

void ResourcesTest::everyFormTextHasTranslation_data()
{
    QTest::addColumn<QString>("form");
    for (const char* form : {"MainWindow", "AboutDialog", "SettingDialog", "CalibrateDialog", "BoardDialog"})
        QTest::newRow(form) << QString::fromLatin1(form);
}

void ResourcesTest::everyFormTextHasTranslation()
{
    QFETCH(QString, form);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(VISTREL_QM_FILE)));
    const std::unique_ptr<QWidget> built = buildForm(form);
    QCOMPARE(built->objectName(), form);
    const QStringList texts = visibleTexts(built.get());
    QVERIFY(!texts.isEmpty());
    QStringList missing;
    for (const QString& text : texts) {
        if (translator.translate(qPrintable(form), text.toUtf8().constData()).isEmpty())
            missing << text;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
}

void ResourcesTest::translationSourceHasNothingUnfinished()
{
    QFile file(QStringLiteral(VISTREL_TS_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    QStringList contexts;
    QStringList untranslated;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
            contexts << context;
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
            if (unfinished || xml.readElementText().isEmpty())
                untranslated << context + ": " + source;
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(contexts.contains("MainWindow"));
    QVERIFY(contexts.contains("AboutDialog"));
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join('\n')));
}

void ResourcesTest::aboutBoxShowsLogoAndClosesWithItsButton()
{
    AboutDialog about;
    QCOMPARE(about.objectName(), QStringLiteral("AboutDialog"));
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    const QLabel* logo = about.findChild<QLabel*>("label");
    QVERIFY(logo && !logo->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(about.findChild<QLabel*>("lblHardware")->text().isEmpty());

    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QVERIFY(!about.isModal());
    QPushButton* close = about.findChild<QPushButton*>("closeBtn");
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!about.isVisible());

    // Reused: it shows again after being closed.
    about.show();
    QVERIFY(about.isVisible());
}

void ResourcesTest::aboutBoxRetranslates()
{
    AboutDialog about;
    const QPushButton* close = about.findChild<QPushButton*>("closeBtn");
    const QLabel* line = about.findChild<QLabel*>("label_2");
    QVERIFY(line->text().contains("Vistrel multiple cameras demo application."));
    {
        ChineseTranslation chinese;
        QVERIFY(chinese.loaded);
        about.retranslate();
        QCOMPARE(about.windowTitle(), QString::fromUtf8("关于"));
        QCOMPARE(close->text(), QString::fromUtf8("关闭"));
        QVERIFY(line->text().contains(QString::fromUtf8("多相机")));
    }
    about.retranslate();
    QCOMPARE(close->text(), QStringLiteral("Close"));
}

QTEST_MAIN(ResourcesTest)
#include "test_resources.moc"
