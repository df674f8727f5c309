/*
 * Checks that German standard texts appear when one of the given folders holds Qt's catalogue, and
 * that the English ones stay when none does. Each data row pairs a folder list with the expected
 * language. The test builds those folders in a temporary directory, installs the translator from
 * them and reads the texts back from freshly built Qt dialogs. The translator belongs to a local
 * object, so one row does not colour the next.
 */
#include "qttranslation.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {
QStringList standardButtonTexts()
{
    // The box is not shown; its buttons get their texts as they are created, so each call needs a
    // new box to see the translator installed now.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zerivurad"), QStringLiteral("Text"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
            box.button(QMessageBox::Cancel)->text()};
}

const QString Catalogue = QStringLiteral("/qtbase_de.qm");

// Where Qt comes with its translations, its own folder holds the catalogue;
// Qt for Windows made here has none, and the programs carry it beside them
// in translations/, as the Windows folder ships it.
QString catalogueFile()
{
    for (const QString &folder : QtTranslation::searchFolders()) {
        if (QFile::exists(folder + Catalogue))
            return folder + Catalogue;
    }
    return QString();
}

QString fileDialogLookIn()
{
    QFileDialog dialog;
    // A native dialog brings labels of its own, which Qt's catalogue does not reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return dialog.labelText(QFileDialog::LookIn);
}
} // namespace

class TestQtTranslation : public QObject
{
    Q_OBJECT

private slots:
    void germanStandardTexts_data();
    void germanStandardTexts();
};

void TestQtTranslation::germanStandardTexts_data()
{
    QTest::addColumn<QStringList>("folders");   // "beside" holds a copy of the catalogue, "empty" nothing
    QTest::addColumn<bool>("german");

    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    // Relative names are placeholders: the temporary directory does not exist yet when the rows
    // are built, so the test resolves them later.
    QTest::newRow("beside the program") << QStringList{"beside", "empty"} << true;
    QTest::newRow("Qt's folder") << QStringList{"empty", qtFolder} << true;
    QTest::newRow("the program's default folders") << QtTranslation::searchFolders() << true;
    // "missing" is not created at all, so this row covers a nonexistent folder as well as an empty
    // one.
    QTest::newRow("nowhere") << QStringList{"empty", "missing"} << false;
}

void TestQtTranslation::germanStandardTexts()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, german);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString catalogue = catalogueFile();
    QVERIFY2(!catalogue.isEmpty(), "Qt's German catalogue is missing (Debian package qttranslations5-l10n)");
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (QByteArray(QTest::currentDataTag()) == "Qt's folder" && !QFile::exists(qtFolder + Catalogue))
        QSKIP("Qt for Windows made here has no translations in its own folder");
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("beside")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("empty")));
    // QFile::copy neither creates folders nor overwrites, hence mkpath first and a new directory
    // for each row. Catalogue starts with its own slash.
    QVERIFY(QFile::copy(catalogue, dir.filePath(QStringLiteral("beside")) + Catalogue));
    for (QString &folder : folders) {
        if (QDir::isRelativePath(folder))
            folder = dir.filePath(folder);
    }

    QObject owner;   // takes the translator, and with it the German texts, away again
    const QTranslator *translator = QtTranslation::installGerman(&owner, folders);
    QCOMPARE(translator != nullptr, german);
    if (german) {
        QCOMPARE(standardButtonTexts(), (QStringList{"&Ja", "&Nein", "Abbrechen"}));
        QCOMPARE(fileDialogLookIn(), QStringLiteral("Suchen in:"));
    } else {
        // Run last, this row would also fail if a translator from an earlier row were still
        // installed.
        QCOMPARE(standardButtonTexts(), (QStringList{"&Yes", "&No", "Cancel"}));
    }
}

QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
