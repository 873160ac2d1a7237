#include "tests/results/ui/day/DayFixture.h"

#include "Eventually.h"
#include "ModalGuard.h"
#include "ScreenPictures.h"
#include "foundation/files/BVConfig.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/ui/dialogs/DlgCompChoice.h"
#include "results/ui/dialogs/DlgEditFields.h"
#include "results/ui/exchange/FormExchange.h"
#include "results/ui/forms/FormDefDay.h"
#include "results/ui/forms/FormDefEvent.h"
#include "results/ui/forms/FormReport.h"
#include "results/ui/forms/FormStart.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/setup/DlgDefEvent.h"
#include "results/ui/setup/DlgDefMain.h"
#include "results/ui/backup/FormBackup.h"
#include "results/ui/dialogs/DlgFileName.h"
#include "results/ui/forms/FormRes.h"
#include "results/ui/prizes/FormPrize.h"
#include "results/ui/rankings/FormRank.h"
#include "results/ui/registers/FormAdmClub.h"
#include "results/ui/registers/FormAdmOrg.h"
#include "results/ui/web/FormAdmUser.h"
#include "results/ui/web/FormWebDef.h"
#include "results/screens/rankings/RankColumns.h"

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include <iterator>
#include <sstream>

namespace bvtest {
namespace day {

namespace fs = std::filesystem;
namespace R = results::MainFrmResources;
using namespace results;

std::vector<Shooter> TwentyShooters()
{
    const char* const first[] = {"Kari", "Ola", "Per", "Anne", "Nils", "Liv", "Jon", "Eva", "Tor", "Ida"};
    const char* const last[] = {"Berg", "Dahl"};
    std::vector<Shooter> all;
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < 10; ++i)
            all.push_back({std::string(first[i]) + " " + last[half], kClubs[(i + half) % std::size(kClubs)].number,
                           kFirstClass + (i % 3), 100 + 50 * (i % 2)});
    return all;
}

std::vector<int> ShotsAt(int relay, int target, int shots)
{
    // Every shooter a little apart: totals differ from target to target.
    std::vector<int> values;
    for (int k = 0; k < shots; ++k)
        values.push_back(10 * (6 + (relay * 3 + target + k) % 4));
    return values;
}

void DayFixture::SetUp()
{
    platform::SetPrompter(&prompter);
}

void DayFixture::TearDown()
{
    platform::SetPrompter(nullptr);
}

void DayFixture::Tool(const std::string& args)
{
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << args << ": " << run.err;
}

void DayFixture::ToolAll(const std::vector<std::string>& lines)
{
    const ToolRun run = RunToolBatch(lines);
    ASSERT_EQ(run.status, 0) << testing::PrintToString(lines) << ": " << run.err;
}

std::string DayFixture::ToolOut(const std::string& args)
{
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    return run.out;
}

std::vector<std::string> DayFixture::ToolOuts(const std::vector<std::string>& reads)
{
    std::vector<std::string> outs;
    const std::vector<ToolRun> runs = RunToolApart(reads);
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].status, 0) << reads[i] << ": " << runs[i].err;
        outs.push_back(runs[i].out);
    }
    return outs;
}

std::string DayFixture::Cfg(const std::string& file, const std::string& address)
{
    const ToolRun run = RunTool("cfg get " + file + " " + address);
    std::string out = run.out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return run.status != 0 ? "none" : out;
}

bool DayFixture::Within(int ms, const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms)
        QTest::qWait(20);
    return done();
}

void DayFixture::Key(int command)
{
    EXPECT_TRUE(Frame().RouteCommand(command)) << command;
    QApplication::processEvents();
}

void DayFixture::SelectNode(std::vector<int32_t> keys)
{
    const NavNode node = Frame().Panes().Tree()->FindNode(keys);
    ASSERT_NE(node, 0) << testing::PrintToString(keys);
    Frame().Panes().Tree()->SelectNode(node);
    QApplication::processEvents();
}

void DayFixture::Screenshot(int step)
{
    Activate();
    QApplication::processEvents();
    const std::string file = bvtest::ScreenPicture(std::string("bvres-day-") + std::to_string(step) + ".png");
    EXPECT_TRUE(Frame().grab().toImage().save(QString::fromStdString(file)));
}

void DayFixture::TypeRow(CGridList& grid, int row, const Shooter& s)
{
    QWidget* editor = OpenGridEditor(grid, row, kColName);
    ASSERT_NE(editor, nullptr) << "row " << row;
    QTest::keyClicks(editor, QString::fromLatin1(platform::Ansi(s.name).c_str()));
    auto moveTo = [&](int column) {
        for (int guard = 0; grid.m_currentColumn != column && editor && guard < 12; ++guard) {
            QTest::keyClick(editor, Qt::Key_Tab);
            editor = grid.EditorWindow();
        }
        ASSERT_NE(editor, nullptr) << "row " << row << " column " << column;
        ASSERT_EQ(grid.m_currentColumn, column);
    };
    auto choose = [&](int column, int code) {
        moveTo(column);
        CGridColumn& def = *grid.Column(column);
        const int wanted = def.FindCode(code);
        std::string offered;
        for (int i = 0; i < def.m_choiceCount; ++i)
            offered += " " + std::to_string(def.m_codes[static_cast<size_t>(i)]);
        ASSERT_GE(wanted, 0) << "column " << column << " code " << code << " of" << offered;
        auto* combo = dynamic_cast<CGridComboCore*>(grid.Editor());
        ASSERT_NE(combo, nullptr);
        if (!combo->Dropped())
            QTest::keyClick(editor, Qt::Key_Down);
        for (int guard = 0; combo->ListSelection() != wanted && guard < 200; ++guard)
            QTest::keyClick(editor, combo->ListSelection() < wanted ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(combo->ListSelection(), wanted);
    };
    choose(kColClub, s.club);
    choose(kColClass, s.classNr);
    moveTo(kColPaid);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QString::number(s.paid));
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(grid.EditorWindow(), nullptr);
}

void DayFixture::TickClasses(CGridList& grid, int row, int column, const std::vector<int>& codes)
{
    QWidget* editor = OpenGridEditor(grid, row, column);
    ASSERT_NE(editor, nullptr) << "row " << row << " column " << column;
    auto* combo = dynamic_cast<CGridComboCore*>(grid.Editor());
    ASSERT_NE(combo, nullptr);
    CGridColumn& def = *grid.Column(column);
    QTest::keyClick(editor, Qt::Key_Down);
    ASSERT_TRUE(combo->Dropped());
    for (int code : codes) {
        const int wanted = def.FindCode(code);
        ASSERT_GE(wanted, 0) << "code " << code;
        for (int guard = 0; combo->ListSelection() != wanted && guard < 200; ++guard)
            QTest::keyClick(editor, combo->ListSelection() < wanted ? Qt::Key_Down : Qt::Key_Up);
        if (!def.m_checks[static_cast<size_t>(wanted)])
            QTest::keyClick(editor, Qt::Key_Space);
    }
    EnterGridEdit(grid, editor);
    EXPECT_EQ(grid.EditorWindow(), nullptr);
}

std::string DayFixture::FilterOptions(const ListRequest& request)
{
    std::string options;
    auto joined = [](const auto& values) {
        std::string text;
        for (auto v : values)
            text += (text.empty() ? "" : ",") + std::to_string(static_cast<int>(v));
        return text;
    };
    if (!request.seriesFilter.empty())
        options += " --series " + joined(request.seriesFilter);
    if (request.filtersActive && !request.classFilter.empty())
        options += " --classes " + joined(request.classFilter);
    if (request.selection)
        options += " --with-prizes";
    return options;
}

void DayFixture::NoteModel(const std::string& pdf, const std::string& options)
{
    const ToolRun model = RunTool("res list . " + options + " --out -");
    EXPECT_EQ(model.status, 0) << options << ": " << model.err;
    printed.push_back({pdf, model.out});
}

std::string DayFixture::PrintedText(const std::string& pdf)
{
    EXPECT_TRUE(fs::exists(pdf)) << pdf << ": " << testing::PrintToString(prompter.Log());
    return RunCommand("pdftotext -layout '" + pdf + "' -");
}

// ---- 1. The registers every competition shares, on the administration's
// sub-tabs: the organisations from the federation's Org.txt, the clubs from
// its club list, and the organiser with the FTP account of the web.

// The federation's organisation file: three organisations, the lists'
// names of the first and a few of their entries.
const char* const kOrgFile =
    "1\t1\t0\tDFS\r\n2\t1\t0\tNSF\r\n3\t1\t0\tNJFF\r\n"
    "1\t2\t0\tLandsdel\r\n1\t3\t0\tKrets\r\n1\t4\t0\tSamlag\r\n"
    "1\t5\t1\t\xD8stlandet\r\n1\t5\t2\tVestlandet\r\n1\t6\t7\tHedmark\r\n";

void DayFixture::AdminTab(int n)
{
    Key(R::ID_TAB_8 - 2);
    auto* strip = dynamic_cast<CFormTab*>(Frame().Panes().UpperForm());
    ASSERT_NE(strip, nullptr);
    strip->item(CFormTab::IDC_TABS).choose(n);
    QApplication::processEvents();
}

void DayFixture::Registers()
{
    // What the federation sent, where BVRes looks for it.
    TempFolder::Write("Org.txt", kOrgFile);
    fs::copy_file(std::string(BV_SOURCE_DIR) + "/tests/results/registers/clubs/Skytterlag.txt", "Skytterlag.txt");

    AdminTab(0);
    auto& orgs = Placed<CFormAdmOrg>(FORMID_ADMORG);
    prompter.AnswerMessage(platform::IDOK);
    orgs.item(CFormAdmOrg::IDC_IMPORT).click();
    QApplication::processEvents();
    // The import tells what it stored.
    ASSERT_EQ(prompter.Log().size(), 1u) << testing::PrintToString(prompter.Log());
    EXPECT_NE(prompter.Log()[0].find(" er importert: "), std::string::npos) << prompter.Log()[0];
    prompter.Clear();
    for (int org : {1, 2, 3})
        EXPECT_GE(orgs.item(CFormAdmOrg::IDC_ELEMENTS).findItemData(org), 0) << org;

    AdminTab(1);
    auto& clubs = Placed<CFormAdmClub>(FORMID_ADMCLUB);
    platform::Control org = clubs.item(CFormAdmClub::IDC_ORG);
    ASSERT_GE(org.findItemData(1), 0);
    org.choose(org.findItemData(1));
    QApplication::processEvents();
    prompter.AnswerMessage(platform::IDOK);  // the list's heading is no club, and the import's summary says so
    clubs.item(CFormAdmClub::IDC_IMPORT).click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{
                                  "Message None Ok default 0 [] " +
                                  TextClubImportSummary("Skytterlag.txt", platform::ShownPath("."),
                                                        static_cast<int>(std::size(kClubs)), 1,
                                                        platform::ShownPath("klubbimport.log"), true) +
                                  " -> 1"});
    prompter.Clear();
    for (const Club& c : kClubs)
        EXPECT_GE(clubs.item(CFormAdmClub::IDC_LIST).findItemData(c.number), 0) << c.number;

    // The FTP server the organiser's web goes to.
    ftpRoot = folder.File("ftp");
    ASSERT_TRUE(ftp.Start(ftpRoot, {{kFtpUser, kFtpPassword, "", kFtpAllRights}})) << ftp.Error();
    fs::create_directories(ftpRoot + "/" + kFtpFolder);

    AdminTab(3);
    auto& user = Placed<CFormAdmUser>(FORMID_ADMUSER);
    Activate();
    const std::pair<int, std::string> typed[] = {
        {CFormAdmUser::IDC_ORGANISER, "Vang skytterlag"},  {CFormAdmUser::IDC_ADDRESS1, "Skytterveien 1"},
        {CFormAdmUser::IDC_ADDRESS2, "2315 Hamar"},        {CFormAdmUser::IDC_FTP_SERVER, ftp.Address()},
        {CFormAdmUser::IDC_FTP_USER, kFtpUser},            {CFormAdmUser::IDC_FTP_PASSWORD, kFtpPassword},
        {CFormAdmUser::IDC_FTP_FOLDER, kFtpFolder},
    };
    for (const auto& [id, text] : typed) {
        QWidget* edit = user.item(id).widget();
        edit->setFocus();
        Retype(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    QApplication::processEvents();
}

// ---- 2. A new competition through "&Stevne ..." and "Nytt stevne", and
// its set-up on tab 4: the day dated, a second relay, the class fees.
void DayFixture::NewCompetition()
{
    driver.Next(CDlgCompChoice::IDD, [](platform::Dialog& d) {
        QTimer::singleShot(0, &d, [&d] {
            d.item(CDlgCompChoice::IDC_NEW).click();
            if (d.isVisible())
                d.OnCancel();
        });
    });
    driver.Next(CDlgDefMain::IDD, [](platform::Dialog& d) {
        d.item(CDlgDefMain::IDC_NAME).setText(platform::Ansi("Vårstevnet"));
        platform::Control org = d.item(CDlgDefMain::IDC_ORG);
        org.choose(org.findItemData(1));
        d.item(CDlgDefMain::IDC_STANDS).setText("2");
        d.item(CDlgDefMain::IDC_NEXT).click();
    });
    for (int program : {1, 2})  // "Bane 100m", "Bane 200m"
        driver.Next(CDlgDefEvent::IDD, [program](platform::Dialog& d) {
            d.item(CDlgDefEvent::IDC_PROGRAM).choose(program);
            d.item(CDlgDefEvent::IDC_SYSTEM_BV2000).click();
            d.item(CDlgDefEvent::IDC_FINISH).click();
        });
    prompter.AnswerMessage(platform::IDYES);  // make it
    Key(R::ID_FIL_STEVNE);
    ASSERT_TRUE(driver.Done());
    ASSERT_EQ(prompter.Unanswered(), 0);
    ASSERT_EQ(Ctx(kCtxTab), TAB_SETUP);
    const int comp = app->comp.competition;
    ASSERT_GE(comp, 1);
    competition = comp;
    ASSERT_EQ(Cfg("Comp" + std::to_string(comp) + "/Comp.bvc", "2 1 1"), "2");

    // The event's day: its date, and a second relay.
    SelectNode({comp, 1, 1});
    auto& dayForm = Placed<CFormDefDay>(FORMID_DEFDAY);
    auto* calendar = static_cast<QCalendarWidget*>(dayForm.item(CFormDefDay::IDC_DATE).widget());
    calendar->setSelectedDate(QDate(2027, 5, 8));
    QApplication::processEvents();
    dayForm.item(CFormDefDay::IDC_NEW_RELAY).click();
    QApplication::processEvents();

    // The fees of the classes the shooters are entered in.
    SelectNode({comp, 1});
    auto& eventForm = Placed<CFormDefEvent>(FORMID_DEFEVENT);
    auto* classes = static_cast<QTreeWidget*>(eventForm.item(CFormDefEvent::IDC_CLASSES).widget());
    for (int cls = kFirstClass; cls < kFirstClass + 3; ++cls) {
        driver.Next(CDlgEditFields::IDD, [cls](platform::Dialog& d) {
            Retype(d.item(CDlgEditFields::IDC_VALUE3).widget(), std::to_string(100 + 50 * (cls % 2)));
            d.item(platform::IDOK).click();
        });
        int row = -1;
        for (int i = 0; i < classes->topLevelItemCount(); ++i)
            if (eventForm.item(CFormDefEvent::IDC_CLASSES).itemData(i) == cls)
                row = i;
        ASSERT_GE(row, 0) << "class " << cls;
        QTest::mouseDClick(classes->viewport(), Qt::LeftButton, {},
                           classes->visualItemRect(classes->topLevelItem(row)).center());
        QApplication::processEvents();
    }
    ASSERT_TRUE(driver.Done());
}

}  // namespace day
}  // namespace bvtest

namespace bvtest {
namespace day {

// ---- 3. Tab 1: the shooters typed into the two relays' start lists; the
// relay list printed from the start list's menu, the roll calls from the
// report form.
void DayFixture::Entries()
{
    const int comp = app->comp.competition;
    Key(R::ID_TAB_1);
    for (int relay = 1; relay <= 2; ++relay) {
        SelectNode({comp, 1, 1, relay});
        auto& start = Placed<CFormStart>(FORMID_START);
        Activate();
        CGridList& grid = start.Grid();
        ASSERT_GE(grid.GetItemCount(), 10);
        for (int t = 0; t < 10; ++t)
            TypeRow(grid, t, shooters[static_cast<size_t>((relay - 1) * 10 + t)]);
        ASSERT_FALSE(HasFailure()) << "relay " << relay;
    }
    Screenshot(3);

    // The relay list of relay 2, where the grid is, from its menu.
    auto& start = Placed<CFormStart>(FORMID_START);
    CGridList& grid = start.Grid();
    const platform::Rect r = grid.GetItemRect(0);
    const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    prompter.AnswerPrinter(true, {.pdfPath = folder.File("relaylist.pdf")});
    bool chosen = false;
    QTimer::singleShot(0, [this, &chosen] {
        QMenu* menu = Frame().TrackedPopup();
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->data().toInt() == StartListMenu::ID_POPUP_LAGVISLISTE && a->isEnabled()) {
                menu->close();
                a->trigger();
                chosen = true;
                return;
            }
        menu->close();
    });
    grid.setFocus();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    {
        const ExpectModal menu(platform::ModalKind::PopupMenu);
        QApplication::sendEvent(grid.viewport(), &event);
    }
    QApplication::processEvents();
    ASSERT_TRUE(Within(10000, [&] { return chosen && fs::exists(folder.File("relaylist.pdf")); }))
        << testing::PrintToString(prompter.Log());
    NoteModel(folder.File("relaylist.pdf"), "--kind 7 --event 1 --relays 2-2");

    // The roll calls of both relays from the report form.
    SelectNode({comp, 1});
    Key(R::ID_TAB_3);
    auto& report = Placed<CFormReport>(FORMID_REPORT);
    report.item(CFormReport::IDC_KIND_FIRST + int(kListRollCall)).click();
    report.item(CFormReport::IDC_FROM_RELAY).setText("1");
    report.item(CFormReport::IDC_TO_RELAY).setText("2");
    prompter.AnswerPrinter(true, {.pdfPath = folder.File("rollcall.pdf")});
    report.item(CFormReport::IDC_PRINT).click();
    QApplication::processEvents();
    NoteModel(folder.File("rollcall.pdf"), "--kind 6 --event 1 --relays 1-2");
}

// ---- 4. Tab 7: exchange on for this computer and the competition. The
// test is the range control: a range folder, BVRes's names taken, shots
// fired and exported into BV; the results arrive on BVRes's cards.
void DayFixture::Exchange()
{
    const int comp = app->comp.competition;
    SelectNode({comp, 1});
    Key(R::ID_TAB_8 - 1);
    auto& form = Placed<CFormExchange>(FORMID_EXCHANGE);
    // The files' prefix the new event got is the one the range is set to.
    const std::string prefix = form.item(CFormExchange::IDC_PREFIX).text();
    ASSERT_EQ(prefix.size(), 2u) << prefix;
    form.item(CFormExchange::IDC_TAKE_PART).click();
    form.item(CFormExchange::IDC_COMP_ON).click();
    QApplication::processEvents();

    // The range: its competition 1 on lanes 1-10, a program of the event's
    // series, each of the event's shot count.
    fs::create_directories("range");
    std::vector<std::string> range = {"comp create range 1 1-10",
                                      "cfg set range/BVLeder.bvc 1 1 680 1",
                                      "cfg set range/Comp1/Comp.BVC 2 1 15 1",
                                      "cfg set range/Comp1/Comp.BVC 630 1 620 " + prefix,
                                      "cfg set range/Program.BVC 29 1 500 Bane",
                                      "cfg set range/Program.BVC 29 1 531 " + std::to_string(kSeries)};
    for (int s = 1; s <= kSeries; ++s)  // program 1's shots of series s are at key s + 1
        range.push_back("cfg set range/Program.BVC 25 1 " + std::to_string(s + 1) + " " + std::to_string(kShots));
    ToolAll(range);

    // The worker puts the names of both relays into BV; the range takes them.
    for (int relay = 1; relay <= 2; ++relay) {
        std::string taken;
        const auto all = [&] {
            const ToolRun names = RunTool("import range 1 " + std::to_string(relay) + " BV");
            taken = names.out + names.err;
            for (int t = 0; t < 10; ++t)
                if (names.status != 0 ||
                    names.out.find(shooters[static_cast<size_t>((relay - 1) * 10 + t)].name) == std::string::npos)
                    return false;
            return true;
        };
        ASSERT_TRUE(Within(30000, all)) << "relay " << relay << ": " << taken;
    }
    std::string shots;
    for (int relay = 1; relay <= 2; ++relay)
        for (int lane = 1; lane <= 10; ++lane)
            for (int s = 1; s <= kSeries; ++s) {
                const std::vector<int> values = ShotsAt(relay, lane, kShots);
                for (int v : values)
                    shots += std::to_string(relay) + " " + std::to_string(lane) + " " + std::to_string(s) + " " +
                             std::to_string(v / 10) + "." + std::to_string(v % 10) + " 1.0 2.0\n";
            }
    TempFolder::Write("shots.txt", shots);
    ToolAll({"shots add range 1 shots.txt", "export range 1 BV --relays 1-2"});
    form.item(CFormExchange::IDC_READ_NOW).click();
    ASSERT_TRUE(Within(60000, [&] { return CardShots(2, 10).size() == static_cast<size_t>(kSeries * kShots); }))
        << CardShots(2, 10).size();
}

namespace {

// The shot values of cards as `res card` lists them, one card after the
// other, each from its "card" line on.
std::vector<std::vector<int>> ShotsOfCards(const std::string& listed)
{
    std::vector<std::vector<int>> cards;
    for (const std::string& line : Lines(listed)) {
        std::vector<std::string> f;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            f.push_back(field);
        if (!f.empty() && f[0] == "card")
            cards.emplace_back();
        else if (f.size() >= 5 && f[0] == "shot" && f[4] != "255" && !cards.empty())
            cards.back().push_back(std::stoi(f[4]));
    }
    return cards;
}

}  // namespace

std::vector<int> DayFixture::CardShots(int relay, int target)
{
    const std::vector<std::vector<int>> cards =
        ShotsOfCards(RunTool("res card . 1 " + std::to_string(relay) + " " + std::to_string(target)).out);
    return cards.empty() ? std::vector<int>{} : cards.front();
}

std::map<std::pair<int, int>, std::vector<int>> DayFixture::AllCardShots()
{
    std::vector<std::string> reads;
    std::vector<std::pair<int, int>> places;
    for (int relay = 1; relay <= 2; ++relay)
        for (int target = 1; target <= 10; ++target) {
            reads.push_back("res card . 1 " + std::to_string(relay) + " " + std::to_string(target));
            places.emplace_back(relay, target);
        }
    const ToolRun run = RunToolBatch(reads);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::vector<int>> cards = ShotsOfCards(run.out);
    EXPECT_EQ(cards.size(), places.size()) << run.out;
    std::map<std::pair<int, int>, std::vector<int>> shots;
    for (size_t i = 0; i < places.size() && i < cards.size(); ++i)
        shots[places[i]] = cards[i];
    return shots;
}

// ---- 5. Tab 2: a shot corrected; tab 5: a money prize list for each class
// with a third of the shooters in the prizes, and a shoot-off; tab 3: the
// results by class with their prizes and the settlement, printed and
// written.
void DayFixture::Results()
{
    const int comp = app->comp.competition;
    SelectNode({comp, 1, 1, 1});
    Key(R::ID_TAB_2);
    // The target's row of the start list above the card.
    CGridList& list = Placed<CFormStart>(FORMID_START).Grid();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      list.CellRect(correctedTarget - 1, kColName).center());
    QApplication::processEvents();
    ASSERT_EQ(Ctx(kCtxTarget), correctedTarget);
    auto* res = dynamic_cast<CFormRes*>(Frame().Panes().LowerForm());
    ASSERT_NE(res, nullptr);
    ASSERT_EQ(res->item(CFormRes::IDC_NAME).text(), platform::Ansi(shooters[static_cast<size_t>(correctedTarget - 1)].name));
    // Typed key by key: a value may move the editor on by itself.
    CGridList& card = res->Grid();
    ASSERT_NE(OpenGridEditor(card, 0, 1), nullptr);
    QTest::keyClick(card.EditorWindow(), Qt::Key_Backspace);
    for (char ch : std::string("5")) {
        ASSERT_NE(card.EditorWindow(), nullptr);
        QTest::keyClick(card.EditorWindow(), ch);
    }
    if (CGridEditorCore* open = card.Editor(); open && open->Row() == 0 && open->ColumnNumber() == 1)
        QTest::keyClick(card.EditorWindow(), Qt::Key_Return);
    if (card.EditorWindow())
        QTest::keyClick(card.EditorWindow(), Qt::Key_Escape);
    QApplication::processEvents();

    // The prize lists, one a class.
    SelectNode({comp, 1});
    Key(R::ID_TAB_1 + 6);
    auto& prize = Placed<CFormPrize>(FORMID_PRIZE);
    for (int cls = kFirstClass; cls < kFirstClass + 3; ++cls) {
        prize.item(CFormPrize::IDC_NEW).click();
        QApplication::processEvents();
        CGridList& grid = prize.Grid();
        const int row = grid.GetItemCount() - 1;
        ASSERT_GE(row, 0);
        if (cls == kFirstClass)
            firstPrizeList = static_cast<int>(grid.GetItemData(row));
        TickClasses(grid, row, 1, {cls});
        ChooseInGrid(grid, row, 2, 2);  // "Penger"
        TypeIntoGrid(grid, row, 4, "1/3");
        ChooseInGrid(grid, row, 5, 1);  // gifts allowed: the list takes shoot-offs
        ChooseInGrid(grid, row, 6, 2);  // "Rangert"
    }

    // The shoot-off of the first class's list: its two first change places.
    auto* strip = dynamic_cast<CFormTab*>(Frame().Panes().UpperForm());
    ASSERT_NE(strip, nullptr);
    strip->item(CFormTab::IDC_TABS).choose(3);
    QApplication::processEvents();
    auto& rank = Placed<CFormRank>(FORMID_RANK);
    platform::Control groups = rank.item(CFormRank::IDC_GROUPS);
    ASSERT_GT(groups.count(), 0);
    groups.choose(0);
    QApplication::processEvents();
    CGridList& ranked = rank.Grid();
    int tie = -1;
    for (int r = 0; r + 1 < ranked.m_rowCount && tie < 0; ++r)
        if (ranked.GetItemText(r, RANK_POINTS) == ranked.GetItemText(r + 1, RANK_POINTS))
            tie = r;
    std::string shown;
    for (int r = 0; r < ranked.m_rowCount; ++r)
        shown += ranked.GetItemText(r, RANK_NAME) + " " + ranked.GetItemText(r, RANK_POINTS) + "; ";
    ASSERT_GE(tie, 0) << "no two shooters of the list tied: " << shown << groups.itemText(0);
    shootOffWinner = ranked.GetItemText(tie + 1, RANK_NAME);
    shootOffRow = tie;
    TypeIntoGrid(ranked, tie + 1, RANK_SHOOTOFF, "1");
    TypeIntoGrid(ranked, tie, RANK_SHOOTOFF, "2");
    rank.LoadData();
    EXPECT_EQ(ranked.GetItemText(tie, RANK_NAME), shootOffWinner);

    // The lists: results by class with the prize lists ticked, printed and
    // written; the settlement printed and written.
    Key(R::ID_TAB_3);
    auto& report = Placed<CFormReport>(FORMID_REPORT);
    for (int kind : {int(kListResultsByClass), int(kListSettlement)}) {
        report.item(CFormReport::IDC_KIND_FIRST + kind).click();
        QApplication::processEvents();
        platform::Control series = report.item(CFormReport::IDC_SERIES_LIST);
        // The results by class: the event's first list, of all its classes;
        // the settlement: every list.
        for (int i = 0; i < series.count(); ++i)
            series.setItemCheck(i, kind == kListSettlement || i == 0);
        const std::string pdf = folder.File(std::string(kind == kListSettlement ? "settlement" : "byclass") + ".pdf");
        prompter.AnswerPrinter(true, {.pdfPath = pdf});
        report.item(CFormReport::IDC_PRINT).click();
        QApplication::processEvents();
        NoteModel(pdf, "--kind " + std::to_string(kind) + " --event 1" + FilterOptions(Frame().ListsRequest()) +
                           (kind == kListResultsByClass ? " --classes 7,8,9,10,11,12,13" : ""));
        std::string written;
        driver.Next(CDlgFileName::IDD, [&written](platform::Dialog& d) {
            written = d.item(CDlgFileName::IDC_NAME).text();
            d.OnOK();
        });
        report.item(CFormReport::IDC_FILE).click();
        ASSERT_TRUE(driver.Done());
        rtfFiles.push_back("Comp" + std::to_string(comp) + "/Print/" + written + ".rtf");
    }
}

// The log's lines at level 90 (its fourth field, in hex), for a failure's message.
std::string DayFixture::FaultLines(const std::string& log)
{
    std::string faults;
    for (const std::string& line : Lines(log)) {
        std::istringstream in(line);
        std::string pid, date, time, level;
        in >> pid >> date >> time >> level;
        if (level == "5A")
            faults += line + "\n";
    }
    return faults;
}

// A file's failure is two lines, the file and then the reason.
std::vector<std::string> DayFixture::FaultsButLateAnswers(const std::string& log)
{
    const std::vector<std::string> faults = Lines(FaultLines(log));
    const auto fileFailed = [](const std::string& line) {
        return line.find("Error with transfering file") != std::string::npos;
    };
    std::vector<std::string> others;
    for (size_t at = 0; at < faults.size(); ++at) {
        const std::string& line = faults[at];
        const bool loginAnsweredLate =
            line.find("Error with connecting to ftp server") != std::string::npos && TellsOfTimeOut(line);
        const bool fileAnsweredLate = fileFailed(line) && at + 1 < faults.size() && TellsOfTimeOut(faults[at + 1]);
        const bool reasonOfAFileAnsweredLate = at > 0 && fileFailed(faults[at - 1]) && TellsOfTimeOut(line);
        if (!line.empty() && !loginAnsweredLate && !fileAnsweredLate && !reasonOfAFileAnsweredLate)
            others.push_back(line);
    }
    return others;
}

std::map<std::string, std::string> DayFixture::Tree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            files[fs::relative(it->path(), root).generic_string()] = TempFolder::Read(it->path().string());
    return files;
}

// ---- 6. Tab 8: both webs on, made on this computer and the speaker web
// sent by FTP, "Oppdater websider"; tab 6: the competition's backup; exit.
void DayFixture::WebPages()
{
    SelectNode({competition, 1});
    Key(R::ID_TAB_8);
    auto& web = Placed<CFormWebDef>(FORMID_WEBDEF);
    for (int id : {CFormWebDef::IDC_AWEB, CFormWebDef::IDC_PWEB, CFormWebDef::IDC_FTP, CFormWebDef::IDC_THIS_PC})
        if (!web.item(id).check())
            web.item(id).click();
    QApplication::processEvents();
    // No box, but for one on a file that the test's FTP server answered
    // late: the secretary then updates the pages again, as its text asks.
    for (int attempt = 1;; ++attempt) {
        const size_t said = prompter.Log().size();
        web.item(CFormWebDef::IDC_UPDATE_PAGES).click();
        QApplication::processEvents();
        if (prompter.Log().size() == said)
            break;
        const std::string log = TempFolder::Read("BVLog.txt");
        if (attempt == 3 || !FaultsButLateAnswers(log).empty()) {
            ADD_FAILURE() << testing::PrintToString(prompter.Log()) << "\nthe log's faults:\n" << FaultLines(log);
            break;
        }
    }
    // No list is in the slide show yet: the audience web makes no page.
    ASSERT_FALSE(Tree("PWeb").empty());
    // The worker makes the marked pages too and sends them. Its web step is
    // done once no page of an event in use is marked and it has written its
    // heartbeat twice since (at the start of each pass, and before each
    // event's pages): the pages it was making when their mark went are made
    // and sent by then. The server then holds what the folder holds.
    const std::string base = ".\\Comp" + std::to_string(competition) + "\\";
    CBVConfig compFile, webFile;
    compFile.Open(base + "Comp.BVC", 0);
    webFile.Open(base + "WEB.bvc", 0);
    auto marked = [&] {
        compFile.Refresh();
        webFile.Refresh();
        bool any = ::ReadItem(webFile, WebItems::kIndexDirty) != 0 || ::ReadItem(webFile, WebItems::kCommonDirty) != 0;
        for (int n = 1; n <= ::ReadItem(compFile, CompItems::kEventCount); ++n)
            any = any || (::ReadItem(compFile, CompItems::EventInUse(n)) != 0 && ::ReadItem(webFile, WebItems::EventDirty(n)) != 0);
        return any;
    };
    int beats = 0;
    int heartbeat = -1;
    EXPECT_TRUE(Within(kPatienceMs, [&] {
        if (marked()) {
            beats = 0;
            heartbeat = -1;
            return false;
        }
        const int now = ::ReadItem(webFile, WebItems::kHeartbeat);
        if (heartbeat >= 0 && now != heartbeat)
            ++beats;
        heartbeat = now;
        return beats >= 2;
    })) << ftp.Log().substr(0, 2000);
    const fs::path sent = fs::path(ftpRoot) / kFtpFolder;
    EXPECT_TRUE(Tree(sent) == Tree("PWeb")) << ftp.Log().substr(0, 2000);
}

void DayFixture::BackupAndExit()
{
    Key(R::ID_TAB_8 - 2);
    auto* strip = dynamic_cast<CFormTab*>(Frame().Panes().UpperForm());
    ASSERT_NE(strip, nullptr);
    strip->item(CFormTab::IDC_TABS).choose(4);
    QApplication::processEvents();
    auto& backup = Placed<CFormBackup>(FORMID_BACKUP);
    if (!backup.item(CFormBackup::IDC_COMPETITION).check())
        backup.item(CFormBackup::IDC_COMPETITION).click();
    backup.item(CFormBackup::IDC_EXPORT).click();
    QApplication::processEvents();
    // The competition's files as they were when the archive was made.
    fs::copy("Comp" + std::to_string(competition), "at-backup", fs::copy_options::recursive);
    Screenshot(6);
    Key(R::ID_APP_EXIT);
    QApplication::processEvents();
    EXPECT_FALSE(Frame().isVisible());
    Exit();
}

}  // namespace day
}  // namespace bvtest
