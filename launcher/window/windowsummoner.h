#ifndef WINDOWSUMMONER_H
#define WINDOWSUMMONER_H

#include <QObject>

class GlobalHotkey;
class MainWindow;
class SearchPanel;

// How the window comes and goes besides its own buttons. The global key and
// "Zerivurad --toggle" call it: to the front with the search line ready, or
// away when it is in front already. A window called so goes away again on
// Esc with nothing typed and, when the user wants it, after a start from the
// search. A click on the tray icon shows or hides it as it is.
class WindowSummoner : public QObject
{
    Q_OBJECT

public:
    WindowSummoner(MainWindow *window, SearchPanel *search);

    // Pressing its key calls toggle(); it says failed() when the key
    // cannot be taken.
    GlobalHotkey *hotkey() const { return m_hotkey; }
    // The key in Qt's portable form ("Ctrl+Alt+Space"); empty: none.
    void setKey(const QString &key);
    void setHideAfterSearchStart(bool hide) { m_hideAfterSearchStart = hide; }

    // The global key, or --toggle through the running launcher.
    void toggle();
    // A click on the tray icon.
    void showOrHide();
    // Shown, not minimised, and the window the keys go to.
    bool isInFront() const;
    // Called to the front by toggle(), and not hidden since.
    bool isSummoned() const { return m_summoned; }
    // Esc with nothing left to close: a summoned window goes away. Returns
    // whether it did.
    bool dismiss();
    // A program was started from the search.
    void searchStarted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindow *m_window;
    SearchPanel *m_search;
    GlobalHotkey *m_hotkey;
    bool m_summoned = false;
    bool m_hideAfterSearchStart = true;
};

#endif
