#include "searchindex.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <limits>

namespace {
constexpr uint CombiningDiaeresis = 0x0308;
constexpr uint SharpS = 0x00DF;

struct Folded
{
    std::u16string text;
    std::string wordStarts; // 1 where a word begins, one per character of text
};

bool isUmlautBase(char16_t c)
{
    return c == u'a' || c == u'o' || c == u'u';
}

void append(Folded &folded, uint codePoint, bool wordStart)
{
    if (QChar::requiresSurrogates(codePoint)) {
        folded.text += static_cast<char16_t>(QChar::highSurrogate(codePoint));
        folded.text += static_cast<char16_t>(QChar::lowSurrogate(codePoint));
        folded.wordStarts += static_cast<char>(wordStart);
        folded.wordStarts += '\0';
    } else {
        folded.text += static_cast<char16_t>(codePoint);
        folded.wordStarts += static_cast<char>(wordStart);
    }
}

// Lower case, accents dropped, umlauts written out (ä → ae, ß → ss), every
// blank a plain space. Words begin after anything that is not a letter or
// digit, and at a capital that follows a small letter ("LibreOffice").
Folded writeOut(const QString &text)
{
    // Decomposed, an accent is a mark of its own after its letter: "Ä" is "A"
    // and a diaeresis, "é" is "e" and an acute.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    Folded folded;
    folded.text.reserve(static_cast<size_t>(decomposed.size()) + 4);
    folded.wordStarts.reserve(static_cast<size_t>(decomposed.size()) + 4);
    bool previousAlnum = false;
    bool previousLower = false;
    for (int i = 0; i < decomposed.size(); ++i) {
        uint codePoint = decomposed.at(i).unicode();
        if (QChar::isHighSurrogate(codePoint) && i + 1 < decomposed.size()
            && decomposed.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(static_cast<ushort>(codePoint), decomposed.at(i + 1).unicode());
            ++i;
        }
        if (QChar::category(codePoint) == QChar::Mark_NonSpacing) {
            if (codePoint == CombiningDiaeresis && !folded.text.empty() && isUmlautBase(folded.text.back()))
                append(folded, u'e', false);
            continue;
        }
        const bool alnum = QChar::isLetterOrNumber(codePoint);
        const bool wordStart = alnum && (!previousAlnum || (previousLower && QChar::isUpper(codePoint)));
        previousAlnum = alnum;
        previousLower = QChar::isLower(codePoint);

        // Simple case folding keeps ß (and makes ẞ into it); it is spelt ss.
        const uint lower = QChar::isSpace(codePoint) ? uint(' ') : QChar::toCaseFolded(codePoint);
        if (lower == SharpS) {
            append(folded, u's', wordStart);
            append(folded, u's', false);
        } else {
            append(folded, lower, wordStart);
        }
    }
    return folded;
}

// ae, oe and ue become a, o and u, unless the e begins a word of its own
// ("JavaEditor" keeps its e).
Folded contract(const Folded &written)
{
    Folded contracted;
    contracted.text.reserve(written.text.size());
    contracted.wordStarts.reserve(written.text.size());
    for (size_t i = 0; i < written.text.size(); ++i) {
        const char16_t c = written.text[i];
        if (c == u'e' && i > 0 && isUmlautBase(written.text[i - 1]) && !written.wordStarts[i])
            continue;
        contracted.text += c;
        contracted.wordStarts += written.wordStarts[i];
    }
    return contracted;
}

std::uint64_t characterBit(char16_t c)
{
    return std::uint64_t(1) << (c & 63);
}

// Blanks are left out: the letters-in-order rank skips them.
std::uint64_t queryCharacters(const std::u16string &text)
{
    std::uint64_t bits = 0;
    for (const char16_t c : text) {
        if (c != u' ')
            bits |= characterBit(c);
    }
    return bits;
}
} // namespace

struct SearchIndex::Query
{
    std::u16string written;
    std::u16string contracted;
    std::uint64_t writtenCharacters = 0;
    std::uint64_t contractedCharacters = 0;
    bool sameForms = true;
    bool blank = true;

    explicit Query(const QString &text)
    {
        const Folded folded = writeOut(text);
        written = folded.text;
        contracted = contract(folded).text;
        writtenCharacters = queryCharacters(written);
        contractedCharacters = queryCharacters(contracted);
        sameForms = written.size() == contracted.size();
        blank = writtenCharacters == 0;
    }
};

void SearchIndex::clear()
{
    m_names.clear();
    m_uses.clear();
    m_text.clear();
    m_wordStarts.clear();
}

void SearchIndex::reserve(int names)
{
    m_names.reserve(names);
    // Program names are short; a guess that spares most reallocations.
    m_text.reserve(static_cast<size_t>(names) * 24);
    m_wordStarts.reserve(static_cast<size_t>(names) * 24);
}

int SearchIndex::add(const QString &name)
{
    const Folded written = writeOut(name);
    const Folded contracted = contract(written);
    Name entry;
    entry.written = store(written.text, written.wordStarts);
    entry.sameForms = contracted.text.size() == written.text.size();
    entry.contracted = entry.sameForms ? entry.written : store(contracted.text, contracted.wordStarts);
    m_names.append(entry);
    return m_names.size() - 1;
}

SearchIndex::Form SearchIndex::store(const std::u16string &text, const std::string &wordStarts)
{
    Form form;
    form.begin = static_cast<int>(m_text.size());
    form.length = static_cast<int>(text.size());
    for (const char16_t c : text)
        form.characters |= characterBit(c);
    m_text += text;
    m_wordStarts += wordStarts;
    return form;
}

int SearchIndex::size() const
{
    return m_names.size();
}

void SearchIndex::setUse(int name, double use)
{
    if (name < 0 || name >= m_names.size())
        return;
    if (m_uses.size() < m_names.size())
        m_uses.insert(m_uses.end(), m_names.size() - m_uses.size(), -std::numeric_limits<double>::infinity());
    m_uses[name] = use;
}

QString SearchIndex::fold(const QString &text)
{
    const std::u16string contracted = contract(writeOut(text)).text;
    return QString::fromUtf16(contracted.data(), static_cast<int>(contracted.size()));
}

SearchIndex::Rank SearchIndex::rank(int name, const QString &query) const
{
    const Query folded(query);
    if (name < 0 || name >= m_names.size() || folded.blank)
        return Rank::None;
    return rankOf(m_names.at(name), folded);
}

QVector<int> SearchIndex::find(const QString &query) const
{
    const Query folded(query);
    if (folded.blank)
        return {};
    constexpr int Ranks = static_cast<int>(Rank::None);
    // Ranked in one pass, then laid out rank by rank: a counting sort, which
    // keeps the order of adding among equals for nothing.
    std::basic_string<std::uint8_t> ranks(static_cast<size_t>(m_names.size()), 0);
    std::array<int, Ranks + 1> counts{};
    for (int i = 0; i < m_names.size(); ++i) {
        const Rank rank = rankOf(m_names.at(i), folded);
        ranks[static_cast<size_t>(i)] = static_cast<std::uint8_t>(rank);
        ++counts[static_cast<size_t>(rank)];
    }
    std::array<int, Ranks> next{};
    for (int r = 1; r < Ranks; ++r)
        next[static_cast<size_t>(r)] = next[static_cast<size_t>(r - 1)] + counts[static_cast<size_t>(r - 1)];
    QVector<int> found(m_names.size() - counts[Ranks]);
    for (int i = 0; i < m_names.size(); ++i) {
        const std::uint8_t rank = ranks[static_cast<size_t>(i)];
        if (rank < Ranks)
            found[next[rank]++] = i;
    }
    if (m_uses.isEmpty())
        return found;
    // Within each rank, more use first; a stable sort keeps the order of
    // adding among equal use. Names added after the last use was set have none.
    const auto useOf = [this](int name) {
        return name < m_uses.size() ? m_uses.at(name) : -std::numeric_limits<double>::infinity();
    };
    auto begin = found.begin();
    for (int r = 0; r < Ranks; ++r) {
        const auto end = begin + counts[static_cast<size_t>(r)];
        std::stable_sort(begin, end, [&useOf](int a, int b) { return useOf(a) > useOf(b); });
        begin = end;
    }
    return found;
}

SearchIndex::Rank SearchIndex::rankOf(const Name &name, const Query &query) const
{
    const Rank contracted = rankIn(name.contracted, query.contracted, query.contractedCharacters);
    if (contracted == Rank::NamePrefix || (name.sameForms && query.sameForms))
        return contracted;
    const Rank written = rankIn(name.written, query.written, query.writtenCharacters);
    return std::min(contracted, written);
}

SearchIndex::Rank SearchIndex::rankIn(const Form &form, const std::u16string &query,
                                      std::uint64_t characters) const
{
    if ((characters & ~form.characters) != 0)
        return Rank::None;
    const std::u16string_view text(m_text.data() + form.begin, static_cast<size_t>(form.length));
    size_t at = text.find(query);
    if (at == 0)
        return Rank::NamePrefix;
    if (at != std::u16string_view::npos) {
        const char *wordStarts = m_wordStarts.data() + form.begin;
        for (; at != std::u16string_view::npos; at = text.find(query, at + 1)) {
            if (wordStarts[at])
                return Rank::WordPrefix;
        }
        return Rank::Substring;
    }
    size_t i = 0;
    for (const char16_t c : query) {
        if (c == u' ')
            continue;
        i = text.find(c, i);
        if (i == std::u16string_view::npos)
            return Rank::None;
        ++i;
    }
    return Rank::LettersInOrder;
}
