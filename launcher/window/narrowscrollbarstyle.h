#ifndef NARROWSCROLLBARSTYLE_H
#define NARROWSCROLLBARSTYLE_H

#include <QProxyStyle>

// The application's style for the grids of the stored tabs, whose vertical
// scroll bars are narrowed to 15 pixels by a style sheet of their own: the
// grid leaves room for a bar that wide. The sheet was once on the whole grid,
// and then styled and measured the grid and every tile through its rules: a
// third of the time a grid of 50 entries takes to make.
class NarrowScrollBarStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static constexpr int Width = 15;

    explicit NarrowScrollBarStyle(QObject *parent = nullptr);

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};

#endif
