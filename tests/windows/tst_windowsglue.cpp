// The Qt side of the Windows service backend, built here against a recording
// stand-in for the Win32 part: the name must reach the service manager as it
// was read, or not at all.
#include "servicebackend.h"
#include "winservicebackend.h"
#include "winserviceerror.h"

#include <QStringList>
#include <QTest>

namespace {
QStringList requested;
}

bool startWindowsService(const wchar_t *name)
{
    requested.append(QString::fromWCharArray(name));
    return !QString::fromWCharArray(name).startsWith(QLatin1String("Refused"));
}

// The stand-in's refusal, as the Win32 part would read it.
ServiceOutcome lastWindowsServiceOutcome()
{
    return {ServiceOutcome::Kind::AccessDenied, QStringLiteral("stand-in")};
}

class TestWindowsGlue : public QObject
{
    Q_OBJECT

private slots:
    void init() { requested.clear(); }

    void passesNameUnchanged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Spooler");
        QTest::newRow("blanks kept") << QStringLiteral(" Spooler ");
        QTest::newRow("umlaut") << QStringLiteral("Dienst\u00fc\u00df");
        QTest::newRow("outside the basic plane") << QString::fromUtf8("Svc\xf0\x9f\x98\x80");
        QTest::newRow("empty") << QString();
    }
    void passesNameUnchanged()
    {
        QFETCH(QString, name);
        QVERIFY(startServiceByName(name).started());
        QCOMPARE(requested, QStringList{name});
    }

    void refusesNameWithNul()
    {
        const QString name = QStringLiteral("Spooler") + QChar(0) + QStringLiteral("x");
        const ServiceOutcome outcome = startServiceByName(name);
        QCOMPARE(outcome.kind, ServiceOutcome::Kind::InvalidName);
        QVERIFY(requested.isEmpty());
    }

    // A refusal is told as the Win32 part reads it.
    void refusalIsTold()
    {
        const ServiceOutcome outcome = startServiceByName(QStringLiteral("RefusedSvc"));
        QCOMPARE(outcome.kind, ServiceOutcome::Kind::AccessDenied);
        QCOMPARE(outcome.detail, QStringLiteral("stand-in"));
        QCOMPARE(requested, QStringList{QStringLiteral("RefusedSvc")});
    }
};

QTEST_APPLESS_MAIN(TestWindowsGlue)
#include "tst_windowsglue.moc"
