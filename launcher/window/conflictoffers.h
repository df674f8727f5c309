#ifndef CONFLICTOFFERS_H
#define CONFLICTOFFERS_H

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class EditHistory;
class RemovalNotice;
class TabModel;

// Conflict copies that sync clients leave beside the launcher's files
// (ConflictCopies), looked for at the start and whenever the folder
// changes. A copy of a tab's file or of main.ini that holds something the
// file lacks is told in the notice line with "Übernehmen" (ConflictCommand),
// one at a time while the line is free; a copy of Verlauf.ini is merged
// without a word and moved into "Sicherungen". Whatever is not taken stays
// where it is and is not told again in this run while it stays as it is.
class ConflictOffers : public QObject
{
    Q_OBJECT

public:
    // Waited for before a copy is looked at: one changed more recently may
    // still be being written.
    static constexpr int QuietMs = 1000;

    ConflictOffers(TabModel *model, EditHistory *history, RemovalNotice *notice, QObject *parent = nullptr);

    // Looks at the folder now.
    void look();

private:
    TabModel *m_model;
    EditHistory *m_history;
    RemovalNotice *m_notice;
    // The copies told (or merged) in this run, by path, size and time.
    QSet<QString> m_told;
    // Looks again: for copies too new to read, or waiting for the line.
    QTimer m_again;
};

#endif
