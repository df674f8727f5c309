// A second launcher on the same folder, for the tests of the history:
// "searchlister QUERY" opens a launcher window on the current folder, opens
// its search with QUERY (empty: as the global key opens it) and prints the
// names found, best first, one a line, in UTF-8.

#include "mainwindow.h"
#include "modalanswerer.h"
#include "searchpanel.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return 2;
    MainWindow window;
    ModalAnswerer boxes;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    auto *search = window.findChild<SearchPanel *>();
    search->open(arguments.at(1));
    const SearchResultModel *results = search->results();
    for (int row = 0; row < results->rowCount(); ++row)
        std::printf("%s\n", results->index(row, SearchResultModel::NameColumn).data().toString().toUtf8().constData());
    std::fflush(stdout);
    // Qt frees the 160 ms fade of the line's clear button only once it has
    // run to its end; a program that ends inside it leaves it behind.
    QTest::qWait(300);
    return boxes.boxTexts().isEmpty() ? 0 : 4;
}
