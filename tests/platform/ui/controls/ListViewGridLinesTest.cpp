// A list view whose template asks for grid lines draws a line under each row
// and at the right edge of each column; one without draws neither.
#include "QtApp.h"

#include "platform/ui/Dialog.h"

#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace listviewgridlinestest {

using K = platform::ControlKind;

constexpr int kLinedId = 1101;
constexpr int kPlainId = 1102;

TEST(ListViewGridLines, TheTemplatesStyleDrawsLinesBetweenRowsAndColumns)
{
    bvtest::QtApp();
    const platform::ControlTemplate controls[] = {
        {.id = kLinedId, .kind = K::ListView, .row = 0, .col = 0, .style = platform::CS_GRIDLINES},
        {.id = kPlainId, .kind = K::ListView, .row = 0, .col = 1},
    };
    platform::Dialog dlg{platform::DialogTemplate{.id = 1, .cx = 300, .cy = 120, .controls = controls}};
    for (int id : {kLinedId, kPlainId}) {
        platform::Control list = dlg.item(id);
        list.insertColumn(0, "Kat.", 40);
        list.insertColumn(1, "Beskrivelse", 90);
        list.insertItem(0, "A", 1);
        list.setItemText(0, 1, "Rekrutt");
        list.insertItem(1, "B", 2);
    }
    dlg.resize(600, 240);
    dlg.show();
    QCoreApplication::processEvents();

    const QRgb grid = dlg.palette().color(QPalette::Mid).rgb();
    for (int id : {kLinedId, kPlainId}) {
        SCOPED_TRACE(id);
        auto* view = static_cast<QTreeWidget*>(dlg.item(id).widget());
        const QImage picture = view->viewport()->grab().toImage();
        const QRect first = view->visualItemRect(view->topLevelItem(0));
        // The first column's right edge halfway down the row, and the row's
        // bottom under the second column's text.
        const int columnEdge = view->header()->sectionViewportPosition(0) + view->header()->sectionSize(0) - 1;
        const QPoint onColumnEdge(columnEdge, first.center().y());
        const QPoint onRowBottom(view->header()->sectionViewportPosition(1) + 4, first.bottom());
        const bool lined = id == kLinedId;
        EXPECT_EQ(picture.pixel(onColumnEdge) == grid, lined);
        EXPECT_EQ(picture.pixel(onRowBottom) == grid, lined);
    }
}

}  // namespace listviewgridlinestest
