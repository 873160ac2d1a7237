// The check that a window shows every control whole: each kind of fault is
// found on a small window made to have it, and a window without one passes.
#include "LayoutCheck.h"
#include "QtApp.h"

#include "platform/ui/Dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace bvtest {
namespace {

struct LayoutCase {
    const char* name;
    // Fills the window (300 x 200, no layout) with controls at places of their own.
    std::function<void(QWidget&)> make;
    // The start of the one fault expected; nullptr for none.
    const char* fault;
};

const LayoutCase kCases[] = {
    {"a label as wide as its text", [](QWidget& w) { (new QLabel("Skytterlag", &w))->adjustSize(); }, nullptr},
    {"a label cut short",
     [](QWidget& w) {
         auto* l = new QLabel("Skytterlag", &w);
         l->adjustSize();
         l->resize(l->width() - 8, l->height());
     },
     "cut: QLabel 'Skytterlag'"},
    {"a check box whose text runs past its edge",
     [](QWidget& w) { (new QCheckBox("Fjern lagskyting", &w))->setGeometry(10, 10, 60, 20); },
     "cut: QCheckBox 'Fjern lagskyting'"},
    {"a check box of two lines, each within its edge",
     [](QWidget& w) {
         auto* box = new QCheckBox("Oppgj\u00f8rsark per lag som egne filer.\nGjelder kun ved fil.", &w);
         box->adjustSize();
     },
     nullptr},
    {"a check box of two lines whose second runs past its edge",
     [](QWidget& w) {
         auto* box = new QCheckBox("Oppgj\u00f8rsark\nper lag som egne filer", &w);
         box->adjustSize();
         box->resize(box->width() - 20, box->height());
     },
     "cut: QCheckBox"},
    {"a button too narrow for its text",
     [](QWidget& w) { (new QPushButton("Organisasjon", &w))->setGeometry(10, 10, 40, 30); },
     "cut: QPushButton 'Organisasjon'"},
    {"a drop-down narrower than an entry",
     [](QWidget& w) {
         auto* c = new QComboBox(&w);
         c->addItems({"Ser 1", "Serie 1 og serie 2", "Total"});
         c->setGeometry(10, 10, 70, c->sizeHint().height());
     },
     "cut: QComboBox 'Ser 1' entry 'Serie 1 og serie 2'"},
    {"an edit whose year shows in part",
     [](QWidget& w) {
         auto* e = new QLineEdit("2024", &w);
         e->setGeometry(10, 10, 20, e->sizeHint().height());
     },
     "cut: QLineEdit '2024' text"},
    {"an edit crushed to a line",
     [](QWidget& w) { (new QLineEdit(&w))->setGeometry(10, 10, 100, 3); }, "too low: QLineEdit"},
    {"two buttons over each other",
     [](QWidget& w) {
         (new QPushButton("OK", &w))->setGeometry(10, 10, 80, 30);
         (new QPushButton("Avbryt", &w))->setGeometry(60, 20, 80, 30);
     },
     "overlap: QPushButton 'OK' and QPushButton 'Avbryt'"},
    {"a control half outside its group",
     [](QWidget& w) {
         auto* g = new QGroupBox("Premier", &w);
         g->setGeometry(10, 10, 150, 80);
         (new QLabel("Sum", g))->setGeometry(120, 30, 60, 20);
     },
     "outside: QLabel 'Sum' reaches out of QGroupBox"},
    {"a control below the window's edge",
     [](QWidget& w) { (new QPushButton("Lukk", &w))->setGeometry(10, 190, 80, 30); },
     "outside: QPushButton 'Lukk'"},
    {"a list's first column just wide enough for a row without a check box",
     [](QWidget& w) {
         auto* list = new QTreeWidget(&w);
         list->setGeometry(10, 10, 200, 100);
         list->setHeaderLabels({"Kl."});
         list->header()->setStretchLastSection(false);
         auto* row = new QTreeWidgetItem(list, {"Senior"});
         // A row may be checkable without a box: only a check state draws one.
         row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
         const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
         list->setColumnWidth(0, list->fontMetrics().horizontalAdvance("Senior") + 2 * margin);
     },
     nullptr},
    {"a list's first column too narrow for a row's check box beside its text",
     [](QWidget& w) {
         auto* list = new QTreeWidget(&w);
         list->setGeometry(10, 10, 200, 100);
         list->setHeaderLabels({"Kl."});
         list->header()->setStretchLastSection(false);
         auto* row = new QTreeWidgetItem(list, {"Senior"});
         row->setCheckState(0, Qt::Checked);
         const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
         list->setColumnWidth(0, list->fontMetrics().horizontalAdvance("Senior") + 2 * margin);
     },
     "cut: QTreeWidget cell 'Senior'"},
    {"a control below a scroll area's edge, which its scroll bar reaches",
     [](QWidget& w) {
         auto* area = new QScrollArea(&w);
         area->setGeometry(0, 0, 300, 200);
         auto* form = new QWidget;
         form->resize(280, 600);
         (new QPushButton("Lukk", form))->setGeometry(10, 550, 80, 30);
         area->setWidget(form);
     },
     nullptr},
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class LayoutCheckTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutCheckTest, FindsTheFaultItWasMadeFor)
{
    QtApp();
    auto window = std::make_unique<QWidget>();
    window->resize(300, 200);
    GetParam().make(*window);
    window->show();
    const std::vector<std::string> faults = LayoutFaults(window.get());
    if (GetParam().fault == nullptr) {
        EXPECT_TRUE(faults.empty()) << faults.front();
        return;
    }
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? std::string("none") : faults.back());
    EXPECT_EQ(faults[0].rfind(GetParam().fault, 0), 0u) << faults[0];
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutCheckTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// A list of a kit window whose columns a screen's task needs side by side:
// each named column is in sight, out of it past the list's right edge, not
// there or hidden. A column past the edge is no fault until it is named.
class ThreeColumns : public platform::Dialog {
public:
    static constexpr int kList = 1001;
    static constexpr platform::ControlTemplate kControls[] = {
        {.id = kList, .kind = platform::ControlKind::ListView, .style = platform::CS_STRETCH},
    };
    ThreeColumns() : Dialog(platform::DialogTemplate{.id = 100, .cx = 120, .cy = 60, .controls = kControls})
    {
        item(kList).insertColumn(0, "Klasse", 60);
        item(kList).insertColumn(1, "Beskrivelse", 90);
        item(kList).insertColumn(2, "Innskudd", 60);
    }
    QTreeWidget* List() { return static_cast<QTreeWidget*>(item(kList).widget()); }
};

struct ColumnCase {
    const char* name;
    std::vector<std::string> named;
    int descriptionWidth;  // the middle column's width
    const char* fault;     // the start of the one fault expected; nullptr for none
};

TEST(LayoutCheck, ColumnsNamedAreInSight)
{
    QtApp();
    const ColumnCase cases[] = {
        {"all three within the list", {"Klasse", "Innskudd"}, 40, nullptr},
        {"the fee past the list's right edge", {"Klasse", "Innskudd"}, 400, "out of sight: QTreeWidget 1001 column 'Innskudd' at "},
        {"a column past the edge that no task needs", {"Klasse"}, 400, nullptr},
        {"a column the list does not have", {"Gebyr"}, 40, "out of sight: QTreeWidget 1001 column 'Gebyr' is not there"},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeColumns dlg;
        dlg.show();
        dlg.List()->header()->setStretchLastSection(false);
        dlg.List()->setColumnWidth(1, c.descriptionWidth);
        LayoutCheckOptions options;
        options.columnsInSight = {{ThreeColumns::kList, c.named}};
        std::vector<std::string> faults;
        for (const std::string& fault : LayoutFaults(&dlg, options))
            if (fault.rfind("out of sight", 0) == 0)
                faults.push_back(fault);
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? std::string("none") : faults.back());
        EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
    }
    // A list named that the window does not show.
    QWidget empty;
    empty.show();
    LayoutCheckOptions options;
    options.columnsInSight = {{ThreeColumns::kList, {"Klasse"}}};
    EXPECT_EQ(LayoutFaults(&empty, options), std::vector<std::string>{"out of sight: no list 1001 is shown"});
}

// The check finds a window larger than its screen's work area, whatever it
// holds: a dialog with the frame a window manager puts around it, a main
// window (placed by its program, frame and all) by its own size; a test's
// bare host of a form is the test's affair. A test that made a frame larger
// on purpose turns the check off.
TEST(LayoutCheck, AWindowLargerThanTheScreenIsAFault)
{
    QtApp();
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    struct Case {
        const char* name;
        enum { kHost, kMainWindow, kDialog } kind;
        QSize size;
        const char* fault;  // nullptr: none
    };
    const Case cases[] = {
        {"main window within the room", Case::kMainWindow, room - QSize(20, 20), nullptr},
        {"main window as large as the room", Case::kMainWindow, room, nullptr},
        {"main window taller than the room", Case::kMainWindow, room + QSize(0, 200), "too large: QMainWindow"},
        {"dialog whose frame fits", Case::kDialog, room - QSize(20, 40), nullptr},
        {"dialog that fits only without its frame", Case::kDialog, room - QSize(4, 10), "too large: QDialog"},
        {"a test's own host of a form", Case::kHost, room + QSize(200, 0), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window;
        if (c.kind == Case::kDialog)
            window = std::make_unique<QDialog>();
        else if (c.kind == Case::kMainWindow)
            window = std::make_unique<QMainWindow>();
        else
            window = std::make_unique<QWidget>();
        window->resize(c.size);
        window->show();
        const std::vector<std::string> faults = LayoutFaults(window.get());
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
        LayoutCheckOptions largerOnPurpose;
        largerOnPurpose.windowOnScreen = false;
        EXPECT_TRUE(LayoutFaults(window.get(), largerOnPurpose).empty());
    }
}

// A main window's tab strip in a pane that scrolls, as the range control's
// views stand above its lane list: whole in a pane wide enough; in a narrow
// one its scroll bar lies over the tabs, and the tabs the pane cuts are out
// of sight. Anywhere else a scroll bar that reaches a control is enough.
TEST(LayoutCheck, AMainWindowsTabStripIsWholeInSight)
{
    QtApp();
    struct Case {
        const char* name;
        bool mainWindow;
        int paneWidth;
        const char* fault;  // the start of the one fault expected; nullptr for none
    };
    const Case cases[] = {
        {"a pane wide enough", true, 560, nullptr},
        {"a pane narrower than the tabs", true, 200, "out of sight: QTabBar tab '"},
        {"the same pane in a window of another kind", false, 200, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.mainWindow ? std::make_unique<QMainWindow>() : std::make_unique<QWidget>();
        window->resize(600, 200);
        auto* pane = new QScrollArea;
        pane->setWidgetResizable(true);
        auto* strip = new QWidget;
        auto* tabs = new QTabBar(strip);
        for (const char* text : {"Opprop", "Program", "Skudd", "Summer", "Heis", "Egendefinert"})
            tabs->addTab(text);
        tabs->setUsesScrollButtons(false);
        tabs->adjustSize();
        strip->setMinimumSize(tabs->size());
        pane->setWidget(strip);
        if (auto* main = qobject_cast<QMainWindow*>(window.get()))
            main->setCentralWidget(pane);
        else
            pane->setParent(window.get());
        pane->setFixedSize(c.paneWidth, tabs->height() + 4);
        window->show();
        const std::vector<std::string> faults = LayoutFaults(window.get());
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? std::string("none") : faults.back());
        EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
    }
}

// A window not shown cannot be judged: the check says so rather than pass.
TEST(LayoutCheck, AWindowNotShownIsNoPass)
{
    QtApp();
    QWidget window;
    EXPECT_FALSE(LaysOutWhole(&window));
}

}  // namespace
}  // namespace bvtest
