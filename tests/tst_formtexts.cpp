/*
 * Checks that the labels of two dialogs have room for their texts, both in the launcher's own font
 * and in a much wider one. Each row sets or verifies the application font first, then builds and
 * shows the dialog, since the layout depends on that font. After that each label is measured
 * against its text, the dialog's edges and its visible siblings. With the launcher's font, the
 * entry dialog's labels are also held to a table of widths.
 */
#include "companiondialog.h"
#include "entrydialog.h"
#include "inistore.h"
#include "launchertestcase.h"
#include "platformlook.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {
// The width each label of the entry dialog has in the Windows form.
const QList<QPair<QString, int>> EntryDialogLabelWidths{
    {"label", 107}, {"label_2", 102}, {"label_3", 191}, {"label_4", 231}, {"label_5", 261}, {"label_6", 191}};

// The width needed for the text on one line: its advance, the left and right contents margins, and
// the label's own margin on both sides. An advance of 100 with no contents margins and a margin of
// 2 needs 104.
int textWidth(const QLabel *label, const QString &text)
{
    const QMargins margins = label->contentsMargins();
    return label->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right()
           + 2 * label->margin();
}

// The entry dialog with its widest texts: an Id range hint of two digits.
std::unique_ptr<QDialog> openDialog(const QString &name)
{
    // The names are those used in the data rows, not the class names; any other name gives the
    // companion dialog.
    if (name == QLatin1String("ConfAddDialog")) {
        auto dialog = std::make_unique<EntryDialog>();
        dialog->prepareAdd(QStringLiteral("Editor"), QStringLiteral("C:/e/editor.exe"), 49,
                           IniStore::mainIniPath(), IniStore::tabFilePath(QStringLiteral("Tools")));
        return dialog;
    }
    // The tabs are written first because loadPrograms() is given this same file to read.
    IniStore::writeDefaultTabs(IniStore::mainIniPath());
    auto dialog = std::make_unique<CompanionDialog>();
    dialog->loadPrograms(IniStore::mainIniPath());
    return dialog;
}
} // namespace

class TestFormTexts : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void labelsFitTheirTexts_data();
    void labelsFitTheirTexts();
};

void TestFormTexts::labelsFitTheirTexts_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("family");   // empty: the font the launcher picks on this platform
    QTest::addColumn<int>("pointSize");

    for (const char *dialog : {"ConfAddDialog", "ChangeDialog"}) {
        // The size 0 is never used: an empty family skips the setFont() call.
        QTest::addRow("%s, launcher font", dialog) << dialog << QString() << 0;
        // A desktop font far wider than the forms were drawn for.
        QTest::addRow("%s, wide font", dialog) << dialog << "DejaVu Sans" << 12;
    }
}

void TestFormTexts::labelsFitTheirTexts()
{
    QFETCH(QString, dialog);
    QFETCH(QString, family);
    QFETCH(int, pointSize);

    if (family.isEmpty()) {
#ifdef Q_OS_WIN
        // QSKIP leaves the function, so on Windows the rows with an empty family end here and only
        // the wide font is measured.
        QSKIP("On Windows the launcher keeps the system's dialog font, which the offscreen platform does not have");
#endif
        QCOMPARE(QApplication::font().family(), QStringLiteral("Liberation Sans"));
    } else {
        QVERIFY(QFontDatabase().families().contains(family));
        // Has to happen before openDialog(), so that the form is built with this font.
        QApplication::setFont(QFont(family, pointSize));
    }
    const std::unique_ptr<QDialog> form = openDialog(dialog);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    const QList<QLabel *> labels = form->findChildren<QLabel *>();
    QVERIFY(!labels.isEmpty());
    for (const QLabel *label : labels) {
        const QString name = label->objectName();
        // Mapped into the dialog's coordinates, because a label may sit inside another widget,
        // where its own geometry is relative to that parent.
        const QRect area(label->mapTo(form.get(), QPoint(0, 0)), label->size());
        QVERIFY2(form->rect().contains(area), qPrintable(name));
        // A shortened text keeps the whole one as tool tip.
        const bool shortened = !label->toolTip().isEmpty() && label->toolTip() != label->text();
        if (shortened) {
            // Shortening is accepted as a way out for the wide font only.
            QVERIFY2(!family.isEmpty(), qPrintable(name + " is shortened in the launcher's font"));
            // U+2026 is the ellipsis character, which tells the user that text was cut.
            QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(name));
        }
        QVERIFY2(label->width() >= textWidth(label, label->text()),
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(name).arg(label->width()).arg(textWidth(label, label->text()))));
        // No label covers a widget beside it.
        for (const QWidget *other : label->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // Siblings share one parent, so their geometries can be compared directly; hidden ones
            // cover nothing.
            if (other != label && other->isVisible())
                QVERIFY2(!label->geometry().intersects(other->geometry()),
                         qPrintable(name + " covers " + other->objectName()));
        }
    }

    // Where the Windows geometry holds the text, it stays as it is.
    if (dialog == QLatin1String("ConfAddDialog") && family.isEmpty()) {
        for (const auto &expected : EntryDialogLabelWidths) {
            const QLabel *label = form->findChild<QLabel *>(expected.first);
            QVERIFY(label);
            // A label may be wider than the table only as far as its text needs: with 107 in the
            // table, a text of 90 gives 107 and one of 120 gives 120.
            QCOMPARE(label->width(), std::max(expected.second, textWidth(label, label->text())));
        }
    }
}

QTEST_MAIN(TestFormTexts)
#include "tst_formtexts.moc"
