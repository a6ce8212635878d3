// The packaged udev rule, read by a small evaluator of the rule language's
// keys it uses (any other key fails the test, so the rule cannot outgrow
// what is checked here), against devices described by their USB interfaces
// as the kernel reports them; udev's usb_id builtin is played from those.

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <fnmatch.h>

namespace {

struct Device
{
    QString action;
    QString subsystem;
    QString devtype;
    QStringList interfaces;       // class, subclass, protocol: "ef0500"
    bool interfacesImported;      // an earlier rule ran usb_id already
};

struct Outcome
{
    QStringList tags;
    QStringList errors;
};

struct Key
{
    QString name;
    QString attribute;
    QString op;
    QString value;
};

// udev's patterns: alternatives split by '|', each a shell glob.
bool matches(const QString& value, const QString& pattern)
{
    const QStringList alternatives = pattern.split(QLatin1Char('|'));
    for (const QString& alternative : alternatives) {
        if (fnmatch(alternative.toUtf8().constData(), value.toUtf8().constData(), 0) == 0)
            return true;
    }
    return false;
}

QList<QList<Key>> parseRules(const QString& text, QStringList& errors)
{
    // KEY{attribute} operator "value"
    static const QRegularExpression keyPattern(QStringLiteral(
        "^\\s*([A-Z_]+)(?:\\{([^}]*)\\})?\\s*(==|!=|\\+=|-=|:=|=)\\s*\"([^\"]*)\"\\s*$"));
    QList<QList<Key>> rules;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        QList<Key> rule;
        // No value in this rule holds a comma.
        const QStringList parts = line.split(QLatin1Char(','));
        for (const QString& part : parts) {
            const QRegularExpressionMatch match = keyPattern.match(part);
            if (!match.hasMatch()) {
                errors << QStringLiteral("unreadable key: %1").arg(part);
                continue;
            }
            rule << Key{match.captured(1), match.captured(2), match.captured(3), match.captured(4)};
        }
        rules << rule;
    }
    return rules;
}

Outcome evaluate(const QString& ruleText, const Device& device)
{
    Outcome outcome;
    QHash<QString, QString> environment{{QStringLiteral("DEVTYPE"), device.devtype}};
    const QString imported = QLatin1Char(':') + device.interfaces.join(QLatin1Char(':')) + QLatin1Char(':');
    if (device.interfacesImported)
        environment.insert(QStringLiteral("ID_USB_INTERFACES"), imported);

    const QList<QList<Key>> rules = parseRules(ruleText, outcome.errors);
    QString skippingTo;
    for (const QList<Key>& rule : rules) {
        if (!skippingTo.isEmpty()) {
            if (rule.size() == 1 && rule.first().name == QLatin1String("LABEL") && rule.first().value == skippingTo)
                skippingTo.clear();
            continue;
        }
        bool applies = true;
        for (const Key& key : rule) {
            if (key.op != QLatin1String("==") && key.op != QLatin1String("!="))
                continue;
            QString value;
            if (key.name == QLatin1String("ACTION"))
                value = device.action;
            else if (key.name == QLatin1String("SUBSYSTEM"))
                value = device.subsystem;
            else if (key.name == QLatin1String("ENV"))
                value = environment.value(key.attribute);
            else
                outcome.errors << QStringLiteral("unchecked match key %1").arg(key.name);
            if (matches(value, key.value) != (key.op == QLatin1String("==")))
                applies = false;
        }
        if (!applies)
            continue;
        for (const Key& key : rule) {
            if (key.op == QLatin1String("==") || key.op == QLatin1String("!="))
                continue;
            if (key.name == QLatin1String("TAG") && key.op == QLatin1String("+="))
                outcome.tags << key.value;
            else if (key.name == QLatin1String("GOTO"))
                skippingTo = key.value;
            else if (key.name == QLatin1String("IMPORT") && key.attribute == QLatin1String("builtin")
                     && key.value == QLatin1String("usb_id"))
                environment.insert(QStringLiteral("ID_USB_INTERFACES"), imported);
            else if (key.name != QLatin1String("LABEL"))
                outcome.errors << QStringLiteral("unchecked action %1%2").arg(key.name, key.op);
        }
    }
    if (!skippingTo.isEmpty())
        outcome.errors << QStringLiteral("GOTO %1 has no label").arg(skippingTo);
    return outcome;
}

} // namespace

class TestUdevRule : public QObject
{
    Q_OBJECT

private slots:
    void orderedBeforeTheSeatRules();
    void tagsUsb3VisionDevicesOnly_data();
    void tagsUsb3VisionDevicesOnly();

private:
    QString ruleText();
};

QString TestUdevRule::ruleText()
{
    QFile file(QStringLiteral(UDEV_RULE_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void TestUdevRule::orderedBeforeTheSeatRules()
{
    // udev runs rule files in the order of their names: the tag must be set
    // before 71-seat.rules seats the device and 73-seat-late.rules grants it.
    const QString name = QFileInfo(QStringLiteral(UDEV_RULE_FILE)).fileName();
    QVERIFY2(name < QLatin1String("71-seat.rules"), qPrintable(name));
    QVERIFY2(name > QLatin1String("70-uaccess.rules"), qPrintable(name));
    QVERIFY(name.endsWith(QLatin1String(".rules")));
}

void TestUdevRule::tagsUsb3VisionDevicesOnly_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("subsystem");
    QTest::addColumn<QString>("devtype");
    QTest::addColumn<QStringList>("interfaces");
    QTest::addColumn<bool>("interfacesImported");
    QTest::addColumn<bool>("tagged");

    const QStringList camera{"ef0500", "ef0501", "ef0502"};   // control, event, streaming
    const QString usb = QStringLiteral("usb");
    const QString device = QStringLiteral("usb_device");
    QTest::newRow("camera plugged in") << "add" << usb << device << camera << false << true;
    QTest::newRow("camera, interfaces already imported") << "add" << usb << device << camera << true << true;
    QTest::newRow("camera changed") << "change" << usb << device << camera << true << true;
    QTest::newRow("camera's control interface alone") << "add" << usb << device << QStringList{"ef0500"} << false
                                                      << true;
    QTest::newRow("composite device with a vision interface")
        << "add" << usb << device << QStringList{"ff0000", "ef0502"} << false << true;
    QTest::newRow("camera unplugged") << "remove" << usb << device << camera << true << false;
    QTest::newRow("camera's interface node") << "add" << usb << "usb_interface" << camera << true << false;
    QTest::newRow("serial adapter below a camera") << "add" << "tty" << "" << camera << true << false;
    // A webcam's device class is ef (interface association) as well.
    QTest::newRow("UVC webcam") << "add" << usb << device << QStringList{"0e0100", "0e0200", "010100"} << false
                                << false;
    QTest::newRow("other ef subclass") << "add" << usb << device << QStringList{"ef0201", "ef0601"} << false << false;
    QTest::newRow("mass storage") << "add" << usb << device << QStringList{"080650"} << false << false;
}

void TestUdevRule::tagsUsb3VisionDevicesOnly()
{
    QFETCH(QString, action);
    QFETCH(QString, subsystem);
    QFETCH(QString, devtype);
    QFETCH(QStringList, interfaces);
    QFETCH(bool, interfacesImported);
    QFETCH(bool, tagged);

    const QString text = ruleText();
    QVERIFY(!text.isEmpty());
    const Outcome outcome = evaluate(text, {action, subsystem, devtype, interfaces, interfacesImported});
    QCOMPARE(outcome.errors, QStringList());
    QCOMPARE(outcome.tags, tagged ? QStringList{"uaccess"} : QStringList());
}

QTEST_GUILESS_MAIN(TestUdevRule)
#include "test_udev_rule.moc"
