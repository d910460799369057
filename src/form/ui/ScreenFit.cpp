// SPDX-License-Identifier: Apache-2.0
#include "form/ui/ScreenFit.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>

QSize AvailableClientSize(const QWidget& window)
{
    // Before the window is shown it may have no screen, so the primary screen is used. With no
    // screen at all, the maximum widget size is returned, which sets no bound.
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The frame is the outer size minus the client size. It is measured only on a shown window.
    QSize decoration = window.frameGeometry().size() - window.geometry().size();
    if (!window.isVisible() || decoration.isEmpty()) {
        // The estimate is two frame widths plus 8 on each axis, with the title bar added to the
        // height. With a frame width of 1 and a title bar of 20, that gives 10 x 30.
        const int frame = 2 * window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
        decoration = QSize(frame, frame + window.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    }
    // The result is kept at least 1 x 1, even on a screen smaller than the frame.
    return (screen->availableGeometry().size() - decoration).expandedTo(QSize(1, 1));
}

QScrollArea* ScrollingPane(QLayout* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    // Tab reaches the pane to scroll it; a screen reader names it after its window ("Risks").
    area->setAccessibleName(parent->window()->windowTitle());
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto* inner = new QWidget(area);
    inner->setLayout(content);
    area->setWidget(inner);
    return area;
}

namespace {

// Moves the first item of from to the end of to, keeping its stretch; a layout or a widget goes
// over as a child of to.
void MoveFirstItem(QBoxLayout* from, QBoxLayout* to)
{
    // The stretch is read before takeAt, which removes index 0 together with its stretch.
    const int stretch = from->stretch(0);
    QLayoutItem* item = from->takeAt(0);
    if (QLayout* layout = item->layout()) {
        // The layout is detached from its old parent first, because addLayout does not accept a
        // layout that already has a parent.
        layout->setParent(nullptr);
        to->addLayout(layout, stretch);
    } else if (QWidget* widget = item->widget()) {
        const Qt::Alignment alignment = item->alignment();
        // The alignment is saved, then the old wrapper item is deleted; addWidget creates a new
        // item for the widget.
        delete item;
        to->addWidget(widget, stretch, alignment);
    } else {
        to->addItem(item);
    }
}

} // namespace

bool ScrollAllButLastItem(QWidget& window, QBoxLayout* root)
{
    // There must be at least one item to scroll and a last item to keep outside the pane.
    if (root == nullptr || root->count() < 2)
        return false;
    root->activate();
    const QSize wanted = window.sizeHint().expandedTo(window.minimumSizeHint());
    const QSize available = AvailableClientSize(window);
    if (wanted.width() <= available.width() && wanted.height() <= available.height())
        return false;

    auto* content = new QVBoxLayout;
    content->setSpacing(root->spacing());
    content->setContentsMargins(root->contentsMargins());
    // Taking index 0 each time keeps the items in their order, and the loop stops with only the
    // last item left.
    while (root->count() > 1)
        MoveFirstItem(root, content);
    root->setSizeConstraint(QLayout::SetDefaultConstraint);
    root->insertWidget(0, ScrollingPane(content, &window), 1);
    const int scrollBar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for a scroll bar is added on each axis, then the size is bounded. For example, 700 x
    // 900 with an extent of 16 becomes 716 x 916, and on a 1000 x 700 area it is resized to 716 x
    // 700.
    ResizeWithinScreen(window, wanted + QSize(scrollBar, scrollBar));
    return true;
}

void ResizeWithinScreen(QWidget& window, QSize wanted)
{
    window.resize(wanted.boundedTo(AvailableClientSize(window)));
}
