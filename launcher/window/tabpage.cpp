#include "tabpage.h"

#include <QListView>
#include <QVBoxLayout>

#include <utility>

TabPage::TabPage(const QString &tabFile, const QString &readOnlyReason, GridMaker makeGrid)
    : m_tabFile(tabFile)
    , m_readOnlyReason(readOnlyReason)
    , m_makeGrid(std::move(makeGrid))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QListView *TabPage::view()
{
    // Taken out first: a grid is made once, even when making it asks for it.
    if (!m_view) {
        if (const GridMaker makeGrid = std::exchange(m_makeGrid, {}))
            makeGrid(this);
    }
    return m_view;
}

void TabPage::place(QListView *view)
{
    m_view = view;
    layout()->addWidget(view);
    // Shown with the page, also when that is on the screen already.
    view->show();
    // A page shown before it had its grid took the focus itself.
    const bool focused = hasFocus();
    setFocusProxy(view);
    if (focused)
        view->setFocus();
}
