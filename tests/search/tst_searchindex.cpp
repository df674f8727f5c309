// Matching and ranking of names as the user types: folding of case, accents
// and umlauts, the four ranks, and the order of the results.

#include "searchindex.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Checks a name index by feeding it rows of input and comparing what comes back. The folding rows
// test text normalisation alone, through a call that needs no index. The rank rows ask for the
// match class of one added name and then hold find() to the same answer. The two tables after them
// compare the whole list of numbers from find(), first by rank and order of adding, then with a
// use value that decides between names of equal rank. Test bodies that need an index build their
// own, so rows share no state. The declaration lets the rank type pass through QVariant, as data
// columns and QFETCH require.
Q_DECLARE_METATYPE(SearchIndex::Rank)

class TestSearchIndex : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs these slots by name: folding_data() fills the table first, then folding() runs
    // once per row. Renaming one of a pair without the other breaks that link.
    void folding_data();
    void folding();
    void ranks_data();
    void ranks();
    void resultsBestFirst_data();
    void resultsBestFirst();
    void useOrdersWithinARank_data();
    void useOrdersWithinARank();
    void emptyIndexFindsNothing();
};

void TestSearchIndex::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("case") << "VLC Media" << "vlc media";
    QTest::newRow("ä") << "Käse" << "kase";
    QTest::newRow("ae") << "KAESE" << "kase";
    QTest::newRow("ö and oe alike") << "Öl Oel" << "ol ol";
    QTest::newRow("ü and ue alike") << "Über Ueber" << "uber uber";
    QTest::newRow("ß") << "Straße" << "strasse";
    QTest::newRow("capital ß") << QString::fromUtf8("STRA\u1E9EE") << "strasse";
    // The umlaut arrives as a plain u followed by the combining mark U+0308. The mark vanishes,
    // leaving the same letters a composed ü gives.
    QTest::newRow("decomposed umlaut") << QString::fromUtf8("Mu\u0308ller") << "muller";
    QTest::newRow("accents") << "Café Crème" << "cafe creme";
    QTest::newRow("other blanks") << QString::fromUtf8("a\tb\u00A0c") << "a b c";
    // Sets the limit of the "ae" rule. In "KAESE" the E continues the word after A and is dropped;
    // here a capital after a small letter starts a new word, so "aE" keeps both letters.
    QTest::newRow("e that begins a word stays") << "JavaEditor" << "javaeditor";
    QTest::newRow("e after other letters stays") << "Editor" << "editor";
    // This character takes two UTF-16 units in a QString, and both have to come through folding
    // unchanged.
    QTest::newRow("outside the BMP") << QString::fromUtf8("\U0001F600 Spiel") << QString::fromUtf8("\U0001F600 spiel");
}

void TestSearchIndex::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(SearchIndex::fold(text), folded);
}

void TestSearchIndex::ranks_data()
{
    using R = SearchIndex::Rank;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("query");
    QTest::addColumn<SearchIndex::Rank>("rank");

    QTest::newRow("prefix") << "VLC media player" << "vlc" << R::NamePrefix;
    QTest::newRow("prefix, other case") << "VLC media player" << "VL" << R::NamePrefix;
    QTest::newRow("whole name") << "VLC media player" << "vlc MEDIA player" << R::NamePrefix;
    QTest::newRow("words") << "VLC media player" << "media player" << R::WordPrefix;
    QTest::newRow("last word") << "VLC media player" << "play" << R::WordPrefix;
    QTest::newRow("inside a word") << "VLC media player" << "dia" << R::Substring;
    QTest::newRow("letters in order") << "VLC media player" << "vmp" << R::LettersInOrder;
    QTest::newRow("letters in order, blanks skipped") << "VLC media player" << "vlc pl" << R::LettersInOrder;
    QTest::newRow("letters out of order") << "VLC media player" << "pmv" << R::None;
    QTest::newRow("missing letter") << "VLC media player" << "vlx" << R::None;
    QTest::newRow("longer than the name") << "VLC" << "vlc media" << R::None;
    QTest::newRow("word after a hyphen") << "E-Mail" << "mail" << R::WordPrefix;
    QTest::newRow("word after a bracket") << "Spiel (alt)" << "alt" << R::WordPrefix;
    QTest::newRow("capital inside a word") << "LibreOffice Writer" << "off" << R::WordPrefix;
    QTest::newRow("later occurrence begins a word") << "Tastatur Tasten" << "tast" << R::NamePrefix;
    // "takt" first occurs inside "Kontakt", at offset 3, and again at the start of the second
    // word. A search that stopped at the first hit would report Substring.
    QTest::newRow("only a later occurrence begins a word") << "Kontakt Takt" << "takt" << R::WordPrefix;
    QTest::newRow("empty query") << "VLC" << "" << R::None;
    QTest::newRow("blank query") << "VLC media" << "  " << R::None;
    QTest::newRow("query with a blank at the end") << "VLC media" << "vlc " << R::NamePrefix;

    QTest::newRow("ä as a") << "Käse" << "kase" << R::NamePrefix;
    QTest::newRow("ä as ae") << "Käse" << "kaese" << R::NamePrefix;
    QTest::newRow("ä as Ä") << "Käse" << "KÄSE" << R::NamePrefix;
    QTest::newRow("ae as ä") << "Kaese" << "käse" << R::NamePrefix;
    QTest::newRow("ae as a") << "Kaese" << "kase" << R::NamePrefix;
    // Here the longer spelling is in the query: "kaesel" folds to "kasel" and so meets a name that
    // never had an e after its a.
    QTest::newRow("a as ae") << "Kasel" << "kaesel" << R::NamePrefix;
    QTest::newRow("ö as oe") << "Hörbuch" << "hoerb" << R::NamePrefix;
    QTest::newRow("ü as ue, inside") << "Text Übersetzer" << "uebers" << R::WordPrefix;
    // A half-typed word has to match at each step: "mue" folds to "mu", which begins "muller".
    QTest::newRow("ü typed half") << "Müller" << "mue" << R::NamePrefix;
    QTest::newRow("ß as ss") << "Straßenkarte" << "strassen" << R::NamePrefix;
    QTest::newRow("ss as ß") << "Strassenkarte" << "straßen" << R::NamePrefix;
    QTest::newRow("decomposed name, composed query")
        << QString::fromUtf8("Mu\u0308ller") << "Mül" << R::NamePrefix;
    // Folding alone would lose this match: the ae rule turns "Michael" into "michal", which has no
    // e left, while the query "el" keeps its own. The name therefore has to be matchable with its
    // e in place as well.
    QTest::newRow("e after a found on its own") << "Michael" << "el" << R::Substring;
    QTest::newRow("ae in a name found as typed") << "Michael" << "chae" << R::Substring;
    QTest::newRow("e after ü found on its own") << "Bluetooth" << "etooth" << R::Substring;
    QTest::newRow("accent folded") << "Café" << "cafe" << R::NamePrefix;
    QTest::newRow("outside the BMP") << QString::fromUtf8("\U0001F600 Spiel") << "spiel" << R::WordPrefix;
}

void TestSearchIndex::ranks()
{
    QFETCH(QString, name);
    QFETCH(QString, query);
    QFETCH(SearchIndex::Rank, rank);
    SearchIndex index;
    // Takes number 0, so the name under test gets a different one and a mix-up of numbers would
    // show.
    index.add(QStringLiteral("Unrelated"));
    const int number = index.add(name);
    QCOMPARE(index.rank(number, query), rank);
    // find() agrees with rank() on whether the name is found.
    QCOMPARE(index.find(query).contains(number), rank != SearchIndex::Rank::None);
}

void TestSearchIndex::resultsBestFirst_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("found");

    const QStringList media{"Zip media", "Media Player", "Multimedia", "VLC media player",
                            "Mediathek", "m e d i a", "Kalender"};
    // Name prefixes, word prefixes, substrings, letters in order; within a
    // rank the order of adding.
    QTest::newRow("four ranks") << media << "media" << QList<int>{1, 4, 0, 3, 2, 5};
    // "Kalender" begins with k and comes first although it was added last; "Mediathek" only ends
    // in k.
    QTest::newRow("one letter") << media << "k" << QList<int>{6, 4};
    QTest::newRow("nothing") << media << "xyz" << QList<int>{};
    // The query folds to "ka". Three spellings tie as name prefixes and keep their order of
    // adding, "Hartkäse" follows as a substring, and "Kiste" has no a and drops out.
    QTest::newRow("spellings of one word") << QStringList{"Kiste", "Käse", "Kaese", "Kase", "Hartkäse"}
                                            << "kä" << QList<int>{1, 2, 3, 4};
}

void TestSearchIndex::resultsBestFirst()
{
    QFETCH(QStringList, names);
    QFETCH(QString, query);
    QFETCH(QList<int>, found);
    SearchIndex index;
    index.reserve(names.size());
    for (const QString &name : names)
        index.add(name);
    // Reserving room must not count as adding: the size is the number of names added.
    QCOMPARE(index.size(), names.size());
    QCOMPARE(index.find(query).toList(), found);

    index.clear();
    QCOMPARE(index.size(), 0);
    QVERIFY(index.find(query).isEmpty());
}

void TestSearchIndex::useOrdersWithinARank_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("uses"); // one per name; NaN: none given
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("found");

    // NaN marks a name for which setUse() is never called, which differs from a use of 0. It
    // equals nothing, not even itself, so the test has to detect it with std::isnan.
    const double none = std::numeric_limits<double>::quiet_NaN();
    const QStringList editors{"Anton Editor", "Berta Editor", "Cäsar Editor", "Editor"};
    QTest::newRow("no use: order of adding") << editors << QList<double>{none, none, none, none} << "editor"
                                             << QList<int>{3, 0, 1, 2};
    QTest::newRow("used first among equals") << editors << QList<double>{none, none, 5, none} << "editor"
                                              << QList<int>{3, 2, 0, 1};
    QTest::newRow("more use first") << editors << QList<double>{1, 3, 2, none} << "editor" << QList<int>{3, 1, 2, 0};
    // "Editor" has the lowest use, 0 against 9, yet leads because its name begins with the query
    // while the others match only at their second word.
    QTest::newRow("use never beats a better match") << editors << QList<double>{9, 9, 9, 0} << "edi"
                                                    << QList<int>{3, 0, 1, 2};
    QTest::newRow("equal use: order of adding") << editors << QList<double>{2, 2, 2, 2} << "ed"
                                                << QList<int>{3, 0, 1, 2};
    // Even a hugely negative use ranks above no use at all, so a missing value cannot be treated
    // as 0.
    QTest::newRow("any use above none") << editors << QList<double>{none, -1e300, none, none} << "editor"
                                        << QList<int>{3, 1, 0, 2};
}

void TestSearchIndex::useOrdersWithinARank()
{
    QFETCH(QStringList, names);
    QFETCH(QList<double>, uses);
    QFETCH(QString, query);
    QFETCH(QList<int>, found);
    SearchIndex index;
    // The loop counter doubles as the name's number, which holds because a new index numbers names
    // from 0 in order of adding. Each row needs as many uses as names, or at(i) would run past the
    // end.
    for (int i = 0; i < names.size(); ++i) {
        index.add(names.at(i));
        if (!std::isnan(uses.at(i)))
            index.setUse(i, uses.at(i));
    }
    QCOMPARE(index.find(query).toList(), found);
}

void TestSearchIndex::emptyIndexFindsNothing()
{
    const SearchIndex index;
    QVERIFY(index.find(QStringLiteral("a")).isEmpty());
    // No name has number 0 yet; asking for its rank has to answer None.
    QCOMPARE(index.rank(0, QStringLiteral("a")), SearchIndex::Rank::None);
}

// Runs the tests without creating an application object, so nothing in them may depend on an event
// loop.
QTEST_APPLESS_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"
