#ifndef FILENOTICES_H
#define FILENOTICES_H

#include <QList>
#include <QString>

#include <functional>

// What the file layer met that the user must hear about. The store runs on
// pool threads and without widgets, so it only queues notices here; the
// window takes them and tells the user.
namespace FileNotices {

enum class Kind {
    NotRegular,        // exists but is no regular file: neither read nor written
    NotSaved,          // a write did not reach the file
    DefaultsNotKept,   // first start: main.ini could not be created
    UnusableTabName,   // a name from main.ini that is no safe file name
};

struct Notice
{
    Kind kind;
    QString subject; // the file, or for UnusableTabName the tab's name
};

// Queues a notice, from any thread. A file that is no regular file and an
// unusable tab name are queued once per run and working directory; failed
// writes every time.
void add(Kind kind, const QString &subject);

// Takes every queued notice, oldest first.
QList<Notice> take();

// What the user is told about a notice, in German.
QString message(const Notice &notice);

// Called on the adding thread whenever a notice was queued; empty to stop.
void setListener(std::function<void()> listener);

} // namespace FileNotices

#endif
