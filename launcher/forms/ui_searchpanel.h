#ifndef UI_SEARCHPANEL_H
#define UI_SEARCHPANEL_H

class QLineEdit;
class QTreeView;
class QVBoxLayout;
class QWidget;

namespace Ui {

// The search's form: the line the user types into and, under it, the list
// of matching entries with their tab's name.
class SearchPanel
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QLineEdit *searchLine = nullptr;
    QTreeView *searchResults = nullptr;

    void setupUi(QWidget *panel);
    void retranslateUi(QWidget *panel);
};

} // namespace Ui

#endif
