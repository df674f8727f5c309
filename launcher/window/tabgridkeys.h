#ifndef TABGRIDKEYS_H
#define TABGRIDKEYS_H

#include <QObject>
#include <QString>

// The keys of a tab's icon grid, watched on every tab view: the entry keys
// (EntryKeys) act on the selected icon, or with none selected on the one the
// keyboard marks; Delete removes the selected one; a letter typed opens the
// search with it. The arrow keys are the view's own.
class TabGridKeys : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void startRequested();
    void startAloneRequested();
    void editRequested();
    void removeRequested();
    // Shift+F10 or the menu key: the menu of the chosen icon.
    void menuRequested();
    void typed(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif
