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
#include "results/screens/frame/FormIds.h"
#include "results/ui/exchange/FormExchange.h"
#include "results/ui/forms/FormDefComp.h"
#include "results/ui/forms/FormDefEvent.h"
#include "results/ui/forms/FormDefRelay.h"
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
};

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
    // The file is named once as the office opens: what it holds is shown,
    // not written.
    EXPECT_TRUE(RunEventsUntil([&] { return !prompter.Questions().empty(); }, kPatienceMs));
    prompter.Clear();
    auto* form = dynamic_cast<CResForm*>(frame.Panes().PlacedForm(f.form));
    ASSERT_NE(form, nullptr);
    Activate();
    const std::string before = f.shown(*form);

    prompter.AnswerMessage(platform::IDOK);
    f.edit(*form);
    QApplication::processEvents();
    const std::string after = f.shown(*form);
    const std::vector<platform::Question> told = prompter.Questions();
    Exit();

    ASSERT_EQ(told.size(), 1u) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(told[0].text, WriteRefusalMessage({{f.path, EACCES}}, TextEditNotStored()));
    EXPECT_EQ(after, before);
    EXPECT_EQ(TempFolder::Read(f.file), bytes);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfEdit, ReadOnlyFormsTest, testing::ValuesIn(kFields),
                         [](const testing::TestParamInfo<Field>& info) { return std::string(info.param.name); });

}  // namespace readonlyforms
}  // namespace bvtest
