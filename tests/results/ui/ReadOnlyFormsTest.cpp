// Every kind of edit of the forms into a settings or data file that the user
// may read but not write (another owner's office, a copy left read-only):
// the edit is refused at once in one box that names the file and says that
// BVRes may not write it, the form shows again what the file holds, and the
// file keeps its bytes. Permissions do not bind the super-user: run as
// root, each case runs itself again as the user nobody, whom a file of mode
// 0444 binds as it binds any user.
#include "EventLoop.h"
#include "Eventually.h"
#include "FrameFixture.h"
#include "GridDriver.h"
#include "RunCommand.h"
#include "ScreenInput.h"

#include "platform/files/ProfileStore.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/screens/entries/EntryStatus.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/registers/PersonEdit.h"
#include "results/ui/exchange/FormExchange.h"
#include "results/ui/forms/FormDefComp.h"
#include "results/ui/forms/FormDefEvent.h"
#include "results/ui/forms/FormDefRelay.h"
#include "results/ui/forms/FormRes.h"
#include "results/ui/forms/FormStart.h"
#include "results/ui/registers/FormPerson.h"
#include "results/ui/web/FormAdmUser.h"
#include "results/ui/web/FormWebDef.h"

#include <QApplication>
#include <QTreeWidget>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

#include <unistd.h>

namespace bvtest {
namespace readonlyforms {

using namespace results;
namespace fs = std::filesystem;

// One field of a form, where the frame shows it, and the file it writes.
struct Field {
    const char* name;
    std::vector<std::pair<const char*, int>> place;  // the navigation state
    FormId form;
    const char* file;  // in the working folder; as the program names it below
    const char* path;
    std::function<void(CResForm&)> edit;          // what the user does
    std::function<std::string(CResForm&)> shown;  // what the field shows
    // What the box says, beyond the file and why.
    std::string (*then)() = &TextEditNotStored;
};

// A start-list row into an entry file that refuses it stores nothing of the row.
std::string RowNotStored() { return TextEntryRefused({}, false); }

platform::Control Item(CResForm& form, int id) { return form.item(id); }

// Types into an edit and leaves it.
std::function<void(CResForm&)> TypeAndLeave(int id, const char* text)
{
    return [id, text](CResForm& form) {
        QWidget* edit = form.item(id).widget();
        Retype(edit, text);
        edit->clearFocus();
        QApplication::processEvents();
    };
}
std::function<void(CResForm&)> Click(int id)
{
    return [id](CResForm& form) { form.item(id).click(); };
}
std::function<std::string(CResForm&)> Text(int id)
{
    return [id](CResForm& form) { return form.item(id).text(); };
}
std::function<std::string(CResForm&)> Check(int id)
{
    return [id](CResForm& form) { return std::to_string(form.item(id).check()); };
}

const std::vector<std::pair<const char*, int>> kAtEvent = {{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}};
const std::vector<std::pair<const char*, int>> kAtRelay = {
    {"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1}};
std::vector<std::pair<const char*, int>> OnTarget(int tab, int target)
{
    return {{"Tab", tab}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1}, {"Target", target}};
}

// Types a shot: a value that is complete moves the editor on by itself,
// which is left.
void TypeShot(CGridList& grid, int row, int column, const std::string& text)
{
    QWidget* editor = OpenGridEditor(grid, row, column);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Backspace);
    for (char ch : text)
        if (QWidget* open = grid.EditorWindow())
            QTest::keyClick(open, ch);
    if (CGridEditorCore* open = grid.Editor(); open && open->Row() == row && open->ColumnNumber() == column)
        QTest::keyClick(grid.EditorWindow(), Qt::Key_Return);
    if (grid.EditorWindow())
        QTest::keyClick(grid.EditorWindow(), Qt::Key_Escape);
}

const Field kFields[] = {
    {"CompetitionName", {{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_COMP}}, FORMID_DEFCOMP, "Comp1/Comp.bvc",
     ".\\Comp1\\Comp.bvc", TypeAndLeave(CFormDefComp::IDC_NAME, "Vinterstevnet"), Text(CFormDefComp::IDC_NAME)},
    {"EventName", kAtEvent, FORMID_DEFEVENT, "Comp1/Comp.bvc", ".\\Comp1\\Comp.bvc",
     TypeAndLeave(CFormDefEvent::IDC_NAME, "Finale"), Text(CFormDefEvent::IDC_NAME)},
    {"EventClassTick", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     [](CResForm& form) {
         auto* view = qobject_cast<QTreeWidget*>(form.item(CFormDefEvent::IDC_CLASSES).widget());
         ASSERT_NE(view, nullptr);
         view->topLevelItem(0)->setCheckState(0, view->topLevelItem(0)->checkState(0) == Qt::Checked
                                                      ? Qt::Unchecked
                                                      : Qt::Checked);
     },
     [](CResForm& form) { return std::to_string(form.item(CFormDefEvent::IDC_CLASSES).itemCheck(0)); }},
    {"EventDecimalSum", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     Click(CFormDefEvent::IDC_DECIMAL_SUM), Check(CFormDefEvent::IDC_DECIMAL_SUM)},
    {"EventRankingRule", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     [](CResForm& form) { form.item(CFormDefEvent::IDC_RANKING_RULE).choose(3); },
     [](CResForm& form) { return std::to_string(form.item(CFormDefEvent::IDC_RANKING_RULE).selection()); }},
    {"EventShotCheck", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     Click(CFormDefEvent::IDC_SHOT_CHECK_FALLING), Check(CFormDefEvent::IDC_SHOT_CHECK_FALLING)},
    {"RelayComment", kAtRelay, FORMID_DEFRELAY, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     TypeAndLeave(CFormDefRelay::IDC_COMMENT, "Siste lag"), Text(CFormDefRelay::IDC_COMMENT)},
    {"ExchangeInCompetition", {{"Tab", TAB_EXCHANGE}, {"TreeLevel", LEVEL_COMP}}, FORMID_EXCHANGE,
     "Comp1/Exch.bvc", ".\\Comp1\\Exch.bvc", Click(CFormExchange::IDC_COMP_ON), Check(CFormExchange::IDC_COMP_ON)},
    {"ExchangeLaneText", {{"Tab", TAB_EXCHANGE}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}}, FORMID_EXCHANGE,
     "Comp1/Exch.bvc", ".\\Comp1\\Exch.bvc", TypeAndLeave(CFormExchange::IDC_LANE_TEXT, "Lykke til"),
     Text(CFormExchange::IDC_LANE_TEXT)},
    {"WebSlideShow", {{"Tab", TAB_WEB}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}}, FORMID_WEBDEF, "Comp1/WEB.bvc",
     ".\\Comp1\\WEB.bvc", Click(CFormWebDef::IDC_AWEB), Check(CFormWebDef::IDC_AWEB)},
    {"WebFontSize", {{"Tab", TAB_WEB}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}}, FORMID_WEBDEF, "Comp1/WEB.bvc",
     ".\\Comp1\\WEB.bvc", TypeAndLeave(CFormWebDef::IDC_FONT_SIZE, "5"), Text(CFormWebDef::IDC_FONT_SIZE)},
    {"WebListSeconds", {{"Tab", TAB_WEB}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}}, FORMID_WEBDEF,
     "Comp1/Prize1.bvc", ".\\Comp1\\Prize1.bvc",
     [](CResForm& form) { TypeIntoGrid(dynamic_cast<CFormWebDef&>(form).Grid(), 0, 2, "25"); },
     [](CResForm& form) { return dynamic_cast<CFormWebDef&>(form).Grid().GetItemText(0, 2); }},
    {"Organiser", {{"Tab", TAB_ADMIN}, {"TabAdm", 4}}, FORMID_ADMUSER, "Common/User.bvc", ".\\Common\\User.bvc",
     TypeAndLeave(CFormAdmUser::IDC_ORGANISER, "Skytterlaget Nord"), Text(CFormAdmUser::IDC_ORGANISER)},
    {"PersonName", {{"Tab", TAB_ADMIN}, {"TabAdm", 3}}, FORMID_PERSON, "Common/Person.BVD", ".\\Common\\Person.BVD",
     [](CResForm& form) { TypeIntoGrid(dynamic_cast<CFormPerson&>(form).Grid(), 0, kPersonName, "Kari Vik"); },
     [](CResForm& form) { return dynamic_cast<CFormPerson&>(form).Grid().GetItemText(0, kPersonName); }},
    {"ResultShot", OnTarget(TAB_RESULTS, 1), FORMID_RES, "Comp1/Res1.bvd", ".\\Comp1\\Res1.bvd",
     [](CResForm& form) { TypeShot(dynamic_cast<CFormRes&>(form).Grid(), 0, 1, "9"); },
     [](CResForm& form) { return dynamic_cast<CFormRes&>(form).Grid().GetItemText(0, 1); }},
    {"StartListRow", OnTarget(TAB_ENTRIES, 2), FORMID_START, "Comp1/Reg1.bvd", ".\\Comp1\\Reg1.bvd",
     [](CResForm& form) {
         CGridList& grid = dynamic_cast<CFormStart&>(form).Grid();
         QWidget* editor = OpenGridEditor(grid, 1, kColName);
         ASSERT_NE(editor, nullptr);
         QTest::keyClicks(editor, "Nils Berg");
         QTest::keyClick(editor, Qt::Key_Return);
         if (QWidget* club = QApplication::focusWidget()) {
             QTest::keyClicks(club, "N");
             QTest::keyClick(club, Qt::Key_Return, Qt::ShiftModifier);
         }
     },
     [](CResForm& form) { return dynamic_cast<CFormStart&>(form).CellText(1, kColName); }, &RowNotStored},
};

void PrintTo(const Field& f, std::ostream* os) { *os << f.name; }

class ReadOnlyFormsTest : public FrameFixture, public testing::WithParamInterface<Field> {
protected:
    // One event with a relay and two classes, the first ticked.
    static void SetUpTestSuite()
    {
        s_fixture = std::make_unique<TempFolder>();
        fs::create_directory("office");
        RunStepsInOneBatch({
            {"res comp office 1 --name Testen --org 1 --classes Senior,Junior"},
            {"res event office 1 --name Bane --series 10:3 --relays 1 --exch 1 --prefix H1 --classes-used 1"},
            {"res relay office 1 1 --text 'Første lag'"},
            {"cfg set office/Comp1/Prize1.bvc 18 1 2 10"},
            {"res club office 1 7 Nordre"},
            {"res shooter office 101 'Kari Ås' --club 7"},
            {"res entry office 1 1 1 101"},
            {"res persons put office 1 7 'Kari Ås'", 0, "1\n"},
            {"cfg set office/Common/User.bvc 1 1 500 'Skytterlaget Sør'"},
        });
        s_office = fs::current_path() / "office";
    }
    static void TearDownTestSuite() { s_fixture.reset(); }

    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
    static inline fs::path s_office;

private:
    static inline std::unique_ptr<TempFolder> s_fixture;
};

TEST_P(ReadOnlyFormsTest, TheEditIsRefusedAtOnceWithTheFileNamedAndTheFormShowsTheFile)
{
    if (geteuid() == 0) {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        int status = -1;
        const std::string out = RunCommand(
            "setpriv --reuid=65534 --regid=65534 --clear-groups '" + fs::read_symlink("/proc/self/exe").string() +
                "' --gtest_filter='" + test->test_suite_name() + "." + test->name() + "' 2>&1",
            &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        return;
    }
    const Field& f = GetParam();
    fs::copy(s_office, ".", fs::copy_options::recursive);
    fs::permissions(f.file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string bytes = TempFolder::Read(f.file);
    {
        platform::IniProfileStore store(ProfileFile());
        for (const auto& [key, value] : f.place)
            store.WriteInt("Context", key, value);
    }
    CMainFrame& frame = Start();
    // The file is named once as the office opens it (a register, when its
    // form first reads it): what it holds is shown, not written.
    const std::string named = ResString(IDS_READ_ONLY_FILE) + " " + f.path;
    const auto notices = [&] {
        int n = 0;
        for (const platform::Question& q : prompter.Questions())
            n += q.kind == platform::QuestionKind::Message && q.text.rfind(named, 0) == 0;
        return n;
    };
    RunEventsUntil([&] { return notices() > 0; }, 3000);
    const int noticesBefore = notices();
    auto* form = dynamic_cast<CResForm*>(frame.Panes().PlacedForm(f.form));
    ASSERT_NE(form, nullptr);
    Activate();
    const std::string before = f.shown(*form);

    const size_t asked = prompter.Questions().size();
    prompter.AnswerMessage(platform::IDOK);
    prompter.AnswerMessage(platform::IDOK);
    f.edit(*form);
    QApplication::processEvents();
    frame.RefreshBetweenTimers(REFRESH_TIMER);
    QApplication::processEvents();
    const std::string after = f.shown(*form);
    std::vector<std::string> refused;
    for (size_t i = asked; i < prompter.Questions().size(); ++i) {
        const platform::Question& q = prompter.Questions()[i];
        if (q.kind == platform::QuestionKind::Message && q.text.rfind(named, 0) != 0)
            refused.push_back(q.text);
    }
    const int noticesAfter = notices();
    Exit();

    ASSERT_EQ(refused.size(), 1u) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(refused[0], WriteRefusalLines({{f.path, EACCES}}) + f.then());
    EXPECT_EQ(noticesAfter, 1) << noticesBefore << " " << testing::PrintToString(prompter.Log());
    EXPECT_EQ(after, before);
    EXPECT_EQ(TempFolder::Read(f.file), bytes);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfEdit, ReadOnlyFormsTest, testing::ValuesIn(kFields),
                         [](const testing::TestParamInfo<Field>& info) { return std::string(info.param.name); });

}  // namespace readonlyforms
}  // namespace bvtest
