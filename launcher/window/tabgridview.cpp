/*
 * Paints a hint over an empty grid after the list's own painting, working out at each paint
 * whether it applies and where it lies, so no state has to be kept in step.
 */
#include "tabgridview.h"

#include <QPainter>
#include <QPaintEvent>

namespace {
// Room kept free around the words, so they never touch the frame.
constexpr int Margin = 12;
constexpr int TextFlags = Qt::AlignCenter | Qt::TextWordWrap;
} // namespace

TabGridView::TabGridView(QWidget *parent)
    : QListView(parent)
{
}

QString TabGridView::emptyHint()
{
    return QStringLiteral("Dieser Tab ist leer.\nEin Programm hierher ziehen, „Hinzufügen“ drücken\noder im Menü "
                          "„Standard“ „Programme übernehmen …“ wählen.");
}

bool TabGridView::showsHint() const
{
    // An unset property reads as an empty string, so a view without it counts as taking entries.
    return model() && model()->rowCount(rootIndex()) == 0 && property("readOnlyReason").toString().isEmpty();
}

QRect TabGridView::hintRect() const
{
    if (!showsHint())
        return QRect();
    const QRect room = viewport()->rect().adjusted(Margin, Margin, -Margin, -Margin);
    // Wrapped words can be taller than a small viewport; the cut keeps the result inside the
    // margins, at most 176 by 76 in a viewport of 200 by 100.
    return viewport()->fontMetrics().boundingRect(room, TextFlags, emptyHint()).intersected(room);
}

void TabGridView::setModel(QAbstractItemModel *model)
{
    QListView::setModel(model);
    if (!model)
        return;
    // The view repaints what its tiles cover; the words lie elsewhere.
    const auto repaint = [this] { viewport()->update(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, repaint);
    connect(model, &QAbstractItemModel::rowsRemoved, this, repaint);
    connect(model, &QAbstractItemModel::modelReset, this, repaint);
}

void TabGridView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    const QRect words = hintRect();
    if (words.isEmpty() || !event->rect().intersects(words))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // Needs the same room and flags as hintRect(), or the words would leave the area tested above.
    painter.drawText(viewport()->rect().adjusted(Margin, Margin, -Margin, -Margin), TextFlags, emptyHint());
}
