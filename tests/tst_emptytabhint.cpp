// An empty tab says how to fill it: grey words centred in its grid, painted
// while the tab holds no entry and gone with the first one; they take no
// click and no drop, and a tab that takes no entries shows none.

#include "dragsender.h"
#include "launchertabs.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "tabgridview.h"
#include "windowdriver.h"

#include <QImage>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace WindowDriver;

namespace {
// Pixels of `area` that differ from the grid's background.
int inkIn(QListView *view, const QRect &area)
{
    const QImage picture = view->viewport()->grab().toImage();
    const QRgb background = picture.pixel(1, picture.height() - 2);
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ink += picture.valid(x, y) && picture.pixel(x, y) != background ? 1 : 0;
    }
    return ink;
}
} // namespace

class TestEmptyTabHint : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void cleanup() override;

    void comesAndGoesWithTheEntries();
    void aDropOnTheWordsAddsTheProgram();
    void clicksOnTheWordsReachTheGrid();
    void aTabThatTakesNoEntriesShowsNone();

private:
    // Shows the window over main.ini's tabs; the first has `entries`.
    TabGridView *openWindow(const QStringList &tabNames, const QStringList &entries = {});

    std::unique_ptr<MainWindow> m_window;
};

void TestEmptyTabHint::cleanup()
{
    m_window.reset();
    LauncherTestCase::cleanup();
}

TabGridView *TestEmptyTabHint::openWindow(const QStringList &tabNames, const QStringList &entries)
{
    m_dir->writeMainIni(tabNames);
    m_dir->writeTab(tabNames.first(), entries);
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return qobject_cast<TabGridView *>(currentView(*m_window));
}

void TestEmptyTabHint::comesAndGoesWithTheEntries()
{
    const QString program = m_dir->touch(QStringLiteral("progs/tool.exe"));
    TabGridView *view = openWindow({QStringLiteral("Leer")});
    QVERIFY(view);
    const QRect words = view->hintRect();
    QVERIFY(!words.isEmpty());
    const QPoint middle = view->viewport()->rect().center();
    QVERIFY2(qAbs(words.center().x() - middle.x()) <= 2 && qAbs(words.center().y() - middle.y()) <= 2,
             "the words stand in the middle of the grid");
    QTRY_VERIFY(inkIn(view, words) > 0);
    QVERIFY(view->emptyHint().contains(QStringLiteral("„Hinzufügen“")));
    QVERIFY(view->emptyHint().contains(QStringLiteral("„Programme übernehmen …“")));

    // The first entry takes them away; its tile lies elsewhere.
    QCOMPARE(DragSender::drop(*m_window, DragSender::fileDrop({program})).drop, Qt::CopyAction);
    QCOMPARE(currentNames(*m_window), QStringList{QStringLiteral("Tool")});
    QVERIFY(!view->visualRect(view->model()->index(0, 0)).intersects(words));
    QVERIFY(view->hintRect().isEmpty());
    QTRY_COMPARE(inkIn(view, words), 0);

    // The last one going brings them back, in the middle of the grid as
    // it is then (the line that offers to undo the removal takes room).
    QVERIFY(selectIcon(*m_window, 0));
    removeSelected(*m_window);
    QCOMPARE(currentIconCount(*m_window), 0);
    QTRY_VERIFY(!view->hintRect().isEmpty()
                && qAbs(view->hintRect().center().y() - view->viewport()->rect().center().y()) <= 2);
    QTRY_VERIFY(inkIn(view, view->hintRect()) > 0);
}

void TestEmptyTabHint::aDropOnTheWordsAddsTheProgram()
{
    const QString program = m_dir->touch(QStringLiteral("progs/tool.exe"));
    TabGridView *view = openWindow({QStringLiteral("Leer")});
    QVERIFY(view);
    const QPoint onWords = view->viewport()->mapTo(m_window.get(), view->hintRect().center() - QPoint(5, 5));

    const DragSender::DragAnswer answer =
        DragSender::drop(*m_window, DragSender::fileDrop({program}), Qt::CopyAction, Qt::NoModifier, onWords);

    QCOMPARE(answer.enter, Qt::CopyAction);
    QCOMPARE(answer.drop, Qt::CopyAction);
    QCOMPARE(currentNames(*m_window), QStringList{QStringLiteral("Tool")});
}

void TestEmptyTabHint::clicksOnTheWordsReachTheGrid()
{
    TabGridView *view = openWindow({QStringLiteral("Leer")});
    QVERIFY(view);
    const QPoint onWords = view->hintRect().center();
    QCOMPARE(m_window->childAt(view->viewport()->mapTo(m_window.get(), onWords)), view->viewport());
    QSignalSpy pressed(view, &QAbstractItemView::pressed);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onWords);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onWords);
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, onWords);

    // An empty grid: no tile was hit, nothing asked.
    QVERIFY(pressed.isEmpty());
    QVERIFY(m_answerer->seen().isEmpty());
    QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(!view->hintRect().isEmpty());
}

void TestEmptyTabHint::aTabThatTakesNoEntriesShowsNone()
{
    // A name that is no file name: the tab is shown without entries and
    // never written, so it cannot be filled.
    m_dir->writeMainIni({QStringLiteral("Leer"), QStringLiteral("a:b")});
    m_answerer->pressBox(QMessageBox::Ok); // the launcher says which tab it cannot keep
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_COMPARE(m_answerer->pending(), 0);
    auto *readOnly = qobject_cast<TabGridView *>(tabView(*m_window, 1));
    auto *empty = qobject_cast<TabGridView *>(tabView(*m_window, 0));
    QVERIFY(readOnly && empty);
    QVERIFY(!empty->hintRect().isEmpty());
    QVERIFY(readOnly->hintRect().isEmpty());
    tabs(*m_window)->setCurrentIndex(1);
    QTRY_COMPARE(inkIn(readOnly, empty->hintRect()), 0);
}

QTEST_MAIN(TestEmptyTabHint)
#include "tst_emptytabhint.moc"
