#ifndef ENTRYDIALOG_H
#define ENTRYDIALOG_H

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class ConfAddDialog;
}

// The form in which one program entry of a tab is given or changed. It checks
// its inputs on "Speichern" and writes nothing itself: the caller reads the
// accessors after an accepted exec() and stores the entry.
class EntryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EntryDialog(QWidget *parent = nullptr);
    ~EntryDialog() override;

    // A new entry for a tab that holds `count` entries; it goes to count + 1
    // unless the user picks another Id. `tabFile` is the tab the entry goes
    // to, whose names the new name must differ from.
    void prepareAdd(const QString &name, const QString &path, int count, const QString &mainFile,
                    const QString &tabFile);
    // The entry at `position` of a tab with `count` entries, as stored
    // (services and companions separated by "?").
    void prepareEdit(const QString &name, const QString &path, const QString &services,
                     const QString &companions, int position, int count, const QString &mainFile,
                     const QString &tabFile);

    // The name input with its first character upper-cased.
    QString name() const;
    QString path() const;
    // The services as stored: the ";" the user separates them with becomes "?".
    QString services() const;
    // The companion paths joined by "?".
    QString companions() const;
    // The Id input as a number, 0 when it is none.
    int id() const;
    // The position the entry comes from: its own when editing, count + 1 when adding.
    int fromPosition() const;

    // Why a file chosen with "Öffnen" or dropped on the window cannot become
    // an entry, in German; empty when it can. A path that holds the field
    // separator is refused with the message this dialog gives for typed
    // fields; which files are programs, ProgramIntake says.
    static QString fileRefusal(const QString &path);

private:
    // "Öffnen": a program chosen in the file dialog gives path and name.
    void choosePath();
    // "Speichern": accepts the dialog once every input is valid.
    void save();
    // The companion dialog; what is ticked there becomes the companions.
    void chooseCompanions();

    bool checkInput();
    bool checkIdIsNumber();
    bool checkNoSeparator();
    bool checkNameUnique();
    bool checkTypedPath();
    void setRangeHint(int count, int highestId);

    std::unique_ptr<Ui::ConfAddDialog> form;
    QString startPath;
    QString mainFile;
    int maxId = 1;
    int originPosition = 1;
    QString companionList;
    // The tab whose names must stay unique, and the entry that is being
    // edited (0 when adding), which is not compared with itself.
    QString tabFile;
    int editedPosition = 0;
};

#endif
