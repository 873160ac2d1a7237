// The places scripts/run.sh gives the demo's three windows on one screen:
// on screens large and small, every window lies on the screen above the task
// bar, none covers another (frames included), and BVRes has its first size
// of 800 x 600 wherever the screen has room for it beside the range control,
// which keeps a useful width, and the display a useful height.
#include "RunCommand.h"

#include <QRect>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace demowindowstest {

// What the window manager draws around a window that keeps its inner
// rectangle: a title bar above, an edge on the other sides.
constexpr int kTitle = 32;
constexpr int kEdge = 4;
constexpr int kTaskBar = 40;

// Each program's outer rectangle, frame included.
std::map<std::string, QRect> Places(int width, int height)
{
    const std::string out = bvtest::RunCommand(std::string(BV_SOURCE_DIR "/scripts/demo-places.sh ") +
                                               std::to_string(width) + " " + std::to_string(height));
    std::map<std::string, QRect> places;
    std::istringstream lines(out);
    std::string name;
    int x0, y0, x1, y1;
    while (lines >> name >> x0 >> y0 >> x1 >> y1) {
        QRect outer(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
        // BVRes keeps its outer rectangle; the other two the one inside.
        if (name != "BVRes")
            outer.adjust(-kEdge, -kTitle, kEdge, kEdge);
        places[name] = outer;
    }
    return places;
}

TEST(DemoWindows, TheThreeWindowsShareTheScreenWithoutCoveringEachOther)
{
    const QSize screens[] = {{1920, 1080}, {1680, 1050}, {1280, 1024}, {1366, 768}, {1280, 800}, {1024, 768}};
    for (const QSize& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        const std::map<std::string, QRect> places = Places(screen.width(), screen.height());
        ASSERT_EQ(places.size(), 3u);
        const QRect usable(0, 0, screen.width(), screen.height() - kTaskBar);
        for (const auto& [name, outer] : places) {
            EXPECT_TRUE(usable.contains(outer)) << name;
            for (const auto& [other, place] : places)
                if (other < name)
                    EXPECT_FALSE(outer.intersects(place)) << name << " and " << other;
        }
        // BVRes at its first size wherever the range control keeps its
        // panel and the first columns of its lane list beside it (a laptop's
        // 1366 x 768 among them).
        const QRect res = places.at("BVRes");
        if (screen.width() >= 800 + 8 + 460 && screen.height() - kTaskBar >= 600)
            EXPECT_EQ(res.size(), QSize(800, 600));
        EXPECT_GE(places.at("BVLeder").width(), 460);
        // The display keeps a useful picture for its faces and their labels.
        EXPECT_GE(places.at("BVVis").height(), 230);
    }
}

}  // namespace demowindowstest
