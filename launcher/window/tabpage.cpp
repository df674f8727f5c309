#include "tabpage.h"

#include <QListView>
#include <QVBoxLayout>

#include <utility>

TabPage::TabPage(GridMaker makeGrid)
    : m_makeGrid(std::move(makeGrid))
{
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
    // The layout comes with the grid: most pages of a start have none yet,
    // and a layout asks to be laid out as soon as it is made.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
    // Shown with the page, also when that is on the screen already.
    view->show();
    // A page shown before it had its grid took the focus itself.
    const bool focused = hasFocus();
    setFocusProxy(view);
    if (focused)
        view->setFocus();
}
