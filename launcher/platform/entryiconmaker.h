#ifndef ENTRYICONMAKER_H
#define ENTRYICONMAKER_H

#include <QIcon>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

// How the platform makes the icon of a program file, its pictures at the
// pixel sizes asked for; EntryIconProvider keeps and shares what it makes.
// One implementation per platform, chosen in CMake.
class EntryIconMaker
{
public:
    // On the GUI thread, before other threads ask: it may set up the icon theme.
    explicit EntryIconMaker(const QList<int> &pixelSizes);
    ~EntryIconMaker();
    EntryIconMaker(const EntryIconMaker &) = delete;
    EntryIconMaker &operator=(const EntryIconMaker &) = delete;

    // The icon of the file at `path`; null when the platform has none. Any thread.
    QIcon icon(const QString &path);
    // The system's icon for a file. On the GUI thread.
    QIcon standardIcon();
    // Lets go of what it keeps for icons other than these (by cache key).
    void keepOnly(const QSet<qint64> &iconKeys);
    // Makes no more pictures for the screen: icon() answers null from now on.
    // Lookup threads may outlive the window and even the application object,
    // without which Qt ends the program at the first picture made. Waits for
    // pictures being made at this moment; on the GUI thread.
    void stop();

    // An icon that holds `icon`'s pictures at these sizes, drawn now as the
    // icon draws itself into a square of each size; null for a null icon.
    // Safe on any thread for icons that are.
    static QIcon drawnAt(const QIcon &icon, const QList<int> &pixelSizes);

private:
    // What the platform keeps between icons; see entryiconmaker_*.cpp.
    struct State;

    QList<int> m_pixelSizes;
    std::unique_ptr<State> m_state;
};

#endif
