/*
 * Builds the search overlay's widgets and leaves them in the form's public pointers for its owner
 * to use. The panel becomes the Qt parent of the layout, the line and the list, so they are
 * deleted with it. setupUi has to run first; retranslateUi only sets text on what it made.
 */
#include "ui_searchpanel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

void SearchPanel::setupUi(QWidget *panel)
{
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("SearchPanel"));
    // It lies over the tab's icons and must hide them.
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Base);

    // Giving the panel to the constructor installs the layout on it, so no setLayout() is needed.
    verticalLayout = new QVBoxLayout(panel);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(6, 6, 6, 6);
    verticalLayout->setSpacing(6);

    searchLine = new QLineEdit(panel);
    searchLine->setObjectName(QStringLiteral("searchLine"));
    searchLine->setClearButtonEnabled(true);
    verticalLayout->addWidget(searchLine);

    searchResults = new QTreeView(panel);
    searchResults->setObjectName(QStringLiteral("searchResults"));
    // With no branch markers and no expanding, the tree view acts as a flat list.
    searchResults->setRootIsDecorated(false);
    searchResults->setItemsExpandable(false);
    searchResults->setUniformRowHeights(true);
    searchResults->setHeaderHidden(true);
    searchResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    searchResults->setSelectionMode(QAbstractItemView::SingleSelection);
    searchResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    searchResults->setIconSize(QSize(24, 24));
    searchResults->setAllColumnsShowFocus(true);
    searchResults->setFrameShape(QFrame::NoFrame);
    // The typing stays in the line; the list is reached with the arrow keys
    // there, or with the mouse.
    searchResults->setFocusPolicy(Qt::ClickFocus);
    verticalLayout->addWidget(searchResults);

    // Comes last because it writes to searchLine, which must exist by then.
    retranslateUi(panel);
}

void SearchPanel::retranslateUi(QWidget *panel)
{
    Q_UNUSED(panel);
    searchLine->setPlaceholderText(QCoreApplication::translate("SearchPanel", "Suchen …"));
}

} // namespace Ui
