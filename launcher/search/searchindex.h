#ifndef SEARCHINDEX_H
#define SEARCHINDEX_H

#include <QString>
#include <QVector>

#include <cstdint>
#include <string>

// Finds names while the user types. Each name is folded once, when it is
// added: upper and lower case, accents and the German umlauts count as the
// same (ä = a = ae, ö = o = oe, ü = u = ue, ß = ss). A name matches when the
// query begins it, begins one of its words, stands anywhere in it, or has its
// letters in that order; matches come best first in that order, among
// equal ones the name used more first (setUse), and equal ones in the order
// the names were added.
//
// Free of widgets, so it is tested and measured on its own.
class SearchIndex
{
public:
    enum class Rank : std::uint8_t { NamePrefix, WordPrefix, Substring, LettersInOrder, None };

    void clear();
    void reserve(int names);
    // Numbers the names 0, 1, 2 … in the order they are added.
    int add(const QString &name);
    int size() const;
    // How much the name was used (any number that orders, larger for more
    // use; the caller decides how starts weigh). Names never given one count
    // as unused, below any use.
    void setUse(int name, double use);

    // The numbers of the matching names, best first. A query without any
    // character other than blanks matches nothing.
    QVector<int> find(const QString &query) const;
    Rank rank(int name, const QString &query) const;

    // The spelling names and queries are compared in (ä, ae and a all become a).
    static QString fold(const QString &text);

private:
    // A folded spelling: its characters lie in m_text, whether each begins a
    // word in m_wordStarts at the same offsets.
    struct Form
    {
        int begin = 0;
        int length = 0;
        // One bit per character (code unit modulo 64): a query with a
        // character the name lacks is turned away without a scan.
        std::uint64_t characters = 0;
    };
    // Umlauts written out (ä → ae) and contracted (ä, ae → a). The two are
    // compared with the query's same spelling: the contracted one makes
    // "Kaese", "Käse" and "Kase" one word, the written-out one lets "el" still
    // find "Michael". Most names spell both alike and keep one form.
    struct Name
    {
        Form written;
        Form contracted;
        bool sameForms = true;
    };
    struct Query;

    Rank rankOf(const Name &name, const Query &query) const;
    Rank rankIn(const Form &form, const std::u16string &query, std::uint64_t characters) const;
    Form store(const std::u16string &text, const std::string &wordStarts);

    QVector<Name> m_names;
    // Empty while no name has a use: the plain order costs nothing more.
    QVector<double> m_uses;
    std::u16string m_text;
    std::string m_wordStarts;
};

#endif
