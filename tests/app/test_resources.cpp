// The compiled-in icons, what the program relies on in the main form's
// actions (shortcuts, toggles, icons drawn, every action within reach), the
// Chinese translation of every form, and the about box.
#include "AboutDialog.h"
#include "ui_AboutDialog.h"
#include "ui_BoardDialog.h"
#include "ui_CalibrateDialog.h"
#include "ui_MainWindow.h"
#include "ui_ScaleDialog.h"
#include "ui_SettingDialog.h"
#include "MarkKinds.h"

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

// The keys the operator is told of; every other action has none.
const std::pair<const char*, const char*> shortcuts[] = {
    {"action_Save", "Ctrl+S"},    {"actionZoom_In", "Ctrl+="},       {"actionZoom_Out", "Ctrl+-"},
    {"actionReset", "Ctrl+0"},    {"actionZoom_Fit", "Ctrl+F"},      {"actionFull_screen", "F4"},
    {"actionExit_full_screen", "Esc"}, {"actionUndo", "Ctrl+Z"}, {"actionRedo", "Ctrl+Shift+Z"},
};

// Shown only in the view's context menu, or not at all.
const QStringList hiddenActions{"actionTrigger", "actionSave_Single", "actionIO_Control"};

// The actions that stay pressed: the two switches and the measuring tools.
QStringList toggles()
{
    QStringList names{"actionFreeze", "actionEnable"};
    for (const MarkKind* kind = MarkKinds::begin(); kind != MarkKinds::end(); ++kind) {
        if (kind->action)
            names << QString::fromLatin1(kind->action);
    }
    return names;
}

QList<QAction*> namedActions(QWidget& form)
{
    QList<QAction*> actions;
    for (QAction* action : form.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!action->objectName().isEmpty())
            actions << action;
    }
    return actions;
}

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
    if (name == "ScaleDialog")
        return std::make_unique<BuiltForm<Ui::ScaleDialog, QDialog>>();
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
    void actionsKeepTheirKeys();
    void onlyTogglesAreCheckable();
    void everyActionIconIsDrawn();
    void everyActionIsWithinReach();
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
        ":/icon/res/trigger.png", ":/icon/res/findcorners.png", ":/icon/res/measureline.png",
        ":/icon/res/measurehline.png", ":/icon/res/measurevline.png", ":/icon/res/measurerect.png",
        ":/icon/res/measureellipse.png", ":/icon/res/measurecircle.png", ":/icon/res/measurearc.png",
        ":/icon/res/measurepolygon.png", ":/icon/res/measurescale.png",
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

void ResourcesTest::actionsKeepTheirKeys()
{
    Form form;
    QMap<QString, QString> expected;
    for (const auto& [name, keys] : shortcuts)
        expected.insert(QString::fromLatin1(name), QString::fromLatin1(keys));
    QMap<QString, QString> found;
    for (const QAction* action : namedActions(form)) {
        if (!action->shortcut().isEmpty())
            found.insert(action->objectName(), action->shortcut().toString());
    }
    QCOMPARE(found, expected);
}

void ResourcesTest::onlyTogglesAreCheckable()
{
    Form form;
    QStringList checkable;
    for (const QAction* action : namedActions(form)) {
        QVERIFY2(!action->isChecked(), qPrintable(action->objectName()));
        if (action->isCheckable())
            checkable << action->objectName();
    }
    QStringList expected = toggles();
    expected.sort();
    checkable.sort();
    QCOMPARE(checkable, expected);
}

// An icon whose resource is missing draws nothing.
void ResourcesTest::everyActionIconIsDrawn()
{
    Form form;
    for (const QAction* action : namedActions(form)) {
        if (action->icon().isNull())
            continue;
        const QImage icon = rendered(action->icon());
        const bool drawn = std::any_of(icon.constBits(), icon.constBits() + icon.sizeInBytes(),
                                       [](uchar byte) { return byte != 0; });
        QVERIFY2(drawn, qPrintable(action->objectName()));
    }
}

// Every action is in a menu or on the tool bar, and none twice in one;
// the hidden ones nowhere.
void ResourcesTest::everyActionIsWithinReach()
{
    Form form;
    QList<const QWidget*> holders{form.ui.toolBar};
    for (const QMenu* menu : form.ui.menuBar->findChildren<QMenu*>())
        holders << menu;
    QSet<QString> reached;
    for (const QWidget* holder : holders) {
        QStringList names = objectNames(holder->actions());
        names.removeAll(QStringLiteral("|"));
        names.removeAll(QString());
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        reached.unite(QSet<QString>(names.begin(), names.end()));
    }
    for (QAction* action : namedActions(form)) {
        const QString name = action->objectName();
        if (hiddenActions.contains(name))
            QVERIFY2(action->associatedWidgets().isEmpty(), qPrintable(name));
        else
            QVERIFY2(reached.contains(name), qPrintable(name));
    }
}

// The window's context menu and its bars, which full screen hides, come from these.
void ResourcesTest::centralViewIsSetUp()
{
    Form form;
    QGraphicsView* view = form.ui.gvMain;
    QCOMPARE(view->parentWidget(), form.centralWidget());
    QCOMPARE(view->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(form.ui.menuBar, form.menuBar());
    QCOMPARE(form.ui.statusBar, form.statusBar());
    QCOMPARE(form.toolBarArea(form.ui.toolBar), Qt::TopToolBarArea);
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
    for (const char* form : {"MainWindow", "AboutDialog", "SettingDialog", "CalibrateDialog", "BoardDialog", "ScaleDialog"})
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
    // What it is built from and runs on.
    about.showCameras("simulated", 4, false);
    const QString details = about.findChild<QLabel*>("lblHardware")->text();
    for (const QString& part : {QStringLiteral("Version"), QStringLiteral(VISTREL_VERSION), QStringLiteral("Built"),
                                QString::fromLatin1(qVersion()), QStringLiteral("OpenCV"), QStringLiteral("Aravis"),
                                QStringLiteral("simulated, 4 in use")})
        QVERIFY2(details.contains(part), qPrintable(part + " in " + details));
    about.showCameras("simulated", 2, true);
    QVERIFY(about.findChild<QLabel*>("lblHardware")->text().contains("demo images, 2 slots"));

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
    about.showCameras("Aravis 0.8.26", 2, false);
    const QPushButton* close = about.findChild<QPushButton*>("closeBtn");
    const QLabel* line = about.findChild<QLabel*>("label_2");
    QVERIFY(line->text().contains("Vistrel multiple cameras demo application."));
    const auto english = about.details();
    {
        ChineseTranslation chinese;
        QVERIFY(chinese.loaded);
        about.retranslate();
        QCOMPARE(about.windowTitle(), QString::fromUtf8("关于"));
        QCOMPARE(close->text(), QString::fromUtf8("关闭"));
        QVERIFY(line->text().contains(QString::fromUtf8("多相机")));
        // Laid out alike: the same lines with the same values, only the captions translated.
        const auto translated = about.details();
        QCOMPARE(translated.size(), english.size());
        for (int row = 0; row < english.size(); ++row) {
            QVERIFY2(translated[row].first != english[row].first, qPrintable(english[row].first));
            if (english[row].first != "Cameras" && english[row].first != "Aravis")
                QCOMPARE(translated[row].second, english[row].second);
        }
        QVERIFY(translated.last().second.contains("Aravis 0.8.26"));
        QVERIFY(about.size().expandedTo(about.sizeHint()) == about.size());
    }
    about.retranslate();
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QCOMPARE(about.details(), english);
}

QTEST_MAIN(ResourcesTest)
#include "test_resources.moc"
