#ifndef MENUANSWERER_H
#define MENUANSWERER_H

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>

class QListView;
class QWidget;

// Answers the next popup menu: records what it shows and where, then triggers
// the action with the given text, or closes the menu when the text is empty.
class MenuAnswerer : public QObject
{
public:
    explicit MenuAnswerer(const QString &choice);

    int menusSeen = 0;
    QStringList texts;
    QStringList toolTips;
    QPoint position;
    QWidget *parent = nullptr;
    bool toolTipsVisible = false;

    // A right click as the platform delivers it: the press selects the icon
    // under the cursor, then the view gets its context menu event.
    static void rightClick(QListView *view, const QPoint &pos);
    static QPoint iconCenter(QListView *view, int row);

private:
    void poll();

    QTimer m_timer;
    QString m_choice;
    bool m_busy = false;
};

#endif
