// The Windows manifests and resource scripts of both programs, checked on any
// machine: Windows reads the execution level and the common-controls
// dependency from the manifest each time it starts a program, and refuses to
// start one whose manifest it cannot parse.
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString sourceDir = QStringLiteral(ZERIVURAD_SOURCE_DIR);

struct ManifestFacts
{
    QString error;                 // empty when the XML parsed
    QString root;                  // "namespace}name" of the root element
    QString manifestVersion;
    QStringList executionLevels;   // "level uiAccess", one per element found
    QList<QXmlStreamAttributes> dependencies;
};

ManifestFacts readManifest(const QString &path)
{
    ManifestFacts facts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        facts.error = QStringLiteral("cannot open ") + path;
        return facts;
    }
    QXmlStreamReader xml(&file);
    QStringList elements;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            elements.removeLast();
        if (!xml.isStartElement())
            continue;
        elements.append(xml.name().toString());
        const QString where = elements.join(QLatin1Char('/'));
        const QXmlStreamAttributes attributes = xml.attributes();
        if (elements.size() == 1) {
            facts.root = QLatin1Char('{') + xml.namespaceUri().toString() + QLatin1Char('}')
                    + xml.name().toString();
            facts.manifestVersion = attributes.value(QStringLiteral("manifestVersion")).toString();
        } else if (where == QStringLiteral("assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel")) {
            // Windows takes the trust information from either schema version.
            const QString ns = xml.namespaceUri().toString();
            if (ns == QStringLiteral("urn:schemas-microsoft-com:asm.v3")
                || ns == QStringLiteral("urn:schemas-microsoft-com:asm.v2"))
                facts.executionLevels.append(attributes.value(QStringLiteral("level")).toString()
                                             + QLatin1Char(' ')
                                             + attributes.value(QStringLiteral("uiAccess")).toString());
        } else if (where == QStringLiteral("assembly/dependency/dependentAssembly/assemblyIdentity")) {
            facts.dependencies.append(attributes);
        }
    }
    if (xml.hasError())
        facts.error = xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
    return facts;
}

// The file a resource statement of the .rc file names, as a path relative to
// the .rc file (where the resource compilers look first); empty if missing.
QString resourceFile(const QString &script, const QString &statement)
{
    const QRegularExpression pattern(QLatin1Char('^') + statement + QStringLiteral("\\s+\"([^\"]+)\"\\s*$"),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(script);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

class TestManifests : public QObject
{
    Q_OBJECT

private slots:
    void manifest_data();
    void manifest();
    void resourceScript_data();
    void resourceScript();
};

void TestManifests::manifest_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("level");
    // The launcher runs with the user's rights; the service starter asks for
    // the highest the user has, so that Windows offers elevation.
    QTest::newRow("Zerivurad") << QStringLiteral("launcher/resources/zerivurad.manifest")
                               << QStringLiteral("asInvoker");
    QTest::newRow("Virivuz") << QStringLiteral("servicestarter/virivuz.manifest")
                             << QStringLiteral("highestAvailable");
}

void TestManifests::manifest()
{
    QFETCH(QString, path);
    QFETCH(QString, level);

    const ManifestFacts facts = readManifest(sourceDir + QLatin1Char('/') + path);
    QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
    QCOMPARE(facts.root, QStringLiteral("{urn:schemas-microsoft-com:asm.v1}assembly"));
    QCOMPARE(facts.manifestVersion, QStringLiteral("1.0"));
    QCOMPARE(facts.executionLevels, QStringList{level + QStringLiteral(" false")});

    bool commonControls = false;
    for (const QXmlStreamAttributes &identity : facts.dependencies) {
        if (identity.value(QStringLiteral("name")) != QStringLiteral("Microsoft.Windows.Common-Controls"))
            continue;
        commonControls = true;
        QCOMPARE(identity.value(QStringLiteral("type")).toString(), QStringLiteral("win32"));
        QCOMPARE(identity.value(QStringLiteral("version")).toString(), QStringLiteral("6.0.0.0"));
        QCOMPARE(identity.value(QStringLiteral("processorArchitecture")).toString(), QStringLiteral("*"));
        QCOMPARE(identity.value(QStringLiteral("publicKeyToken")).toString(), QStringLiteral("6595b64144ccf1df"));
        QCOMPARE(identity.value(QStringLiteral("language")).toString(), QStringLiteral("*"));
    }
    QVERIFY2(commonControls, "no dependency on Microsoft.Windows.Common-Controls");
}

void TestManifests::resourceScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("manifest");
    QTest::newRow("Zerivurad") << QStringLiteral("launcher/resources/zerivurad.rc")
                               << QStringLiteral("launcher/resources/zerivurad.manifest");
    QTest::newRow("Virivuz") << QStringLiteral("servicestarter/virivuz.rc")
                             << QStringLiteral("servicestarter/virivuz.manifest");
}

// Both programs show the launcher's icon, and each carries its own manifest
// as resource 1 of type 24, the one Windows reads when it creates the process.
void TestManifests::resourceScript()
{
    QFETCH(QString, script);
    QFETCH(QString, manifest);

    QFile file(sourceDir + QLatin1Char('/') + script);
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(script));
    const QString text = QString::fromUtf8(file.readAll());
    const QString scriptDir = QFileInfo(file).absolutePath() + QLatin1Char('/');

    const QString icon = resourceFile(text, QStringLiteral("IDI_ICON1\\s+ICON"));
    QVERIFY2(!icon.isEmpty(), "no IDI_ICON1 ICON statement");
    QVERIFY2(QFileInfo::exists(scriptDir + icon), qPrintable(icon));
    QCOMPARE(QFileInfo(scriptDir + icon).canonicalFilePath(),
             QFileInfo(sourceDir + QStringLiteral("/launcher/resources/Zerivurad.ico")).canonicalFilePath());

    const QString named = resourceFile(text, QStringLiteral("(?:1|CREATEPROCESS_MANIFEST_RESOURCE_ID)\\s+(?:24|RT_MANIFEST)"));
    QVERIFY2(!named.isEmpty(), "no manifest resource with id 1 and type 24");
    QVERIFY2(QFileInfo::exists(scriptDir + named), qPrintable(named));
    QCOMPARE(QFileInfo(scriptDir + named).canonicalFilePath(),
             QFileInfo(sourceDir + QLatin1Char('/') + manifest).canonicalFilePath());
}

QTEST_APPLESS_MAIN(TestManifests)
#include "tst_manifests.moc"
