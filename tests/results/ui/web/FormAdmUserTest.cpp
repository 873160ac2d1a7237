// The organiser form driven by control id on a new working folder: each
// field typed and left, read back with bvtool as another program sees
// User.bvc; long texts in two items, shortened texts, the web address of a
// new file, a field left unchanged that writes nothing, the masked password,
// the passive box, and the form on the screen.
#include "MadeOnce.h"
#include "LayoutCheck.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenInput.h"
#include "ScreenPictures.h"
#include "TempFolder.h"
#include "tests/results/ui/StandaloneHost.h"

#include "platform/files/ProfileStore.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/web/FormAdmUser.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace bvtest {
namespace formadmusertest {
namespace {

using namespace results;
using F = CFormAdmUser;

std::string Letters(size_t n, char first = 'a')
{
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += static_cast<char>(first + i % 26);
    return text;
}

class FormAdmUserTest : public InTempFolder {
protected:
    void SetUp() override
    {
        CopyMadeOnce("the organiser form's competition", [] {
            const ToolRun run = RunTool("res comp . 1 --name Vårstevne --org 1");
            ASSERT_EQ(run.status, 0) << run.err;
        });
        ASSERT_FALSE(HasFatalFailure());
        host.comp.SetProfile(&profile);
        ASSERT_EQ(host.comp.Open(), 0);
        form.resize(520, 420);
        form.SendInitialUpdate();
        form.SetFormId(FORMID_ADMUSER);
        form.SendInitialUpdate();
        Activate(&form);
    }
    platform::Control Item(int id) { return form.item(id); }
    void TypeAndLeave(int id, const std::string& text)
    {
        Retype(Item(id).widget(), text);
        QTest::keyClick(Item(id).widget(), Qt::Key_Tab);
    }
    // User.bvc's item (1,1,key); "-" when there is none.
    static std::string User(int key)
    {
        const ToolRun run = RunTool("cfg get Common/User.bvc 1 1 " + std::to_string(key));
        return run.status != 0 ? "-" : run.out.substr(0, run.out.size() - 1);
    }
    static std::string ChangeCounter()
    {
        const std::string dump = RunTool("dump Common/User.bvc").out;
        const size_t at = dump.find("change counter: ");
        return at == std::string::npos ? "" : dump.substr(at, dump.find('\n', at) - at);
    }

    QApplication& app = QtApp();
    platform::MemoryProfileStore profile;
    StandaloneHost host;
    F form{host};
};

TEST_F(FormAdmUserTest, ANewFileShowsTheWebSchemeAndEmptyFields)
{
    EXPECT_EQ(Item(F::IDC_WEB).text(), "http://");
    for (int id : {F::IDC_ORGANISER, F::IDC_ADDRESS1, F::IDC_ADDRESS4, F::IDC_ACCOUNT, F::IDC_EMAIL,
                   F::IDC_FTP_SERVER, F::IDC_FTP_USER, F::IDC_FTP_PASSWORD, F::IDC_FTP_FOLDER})
        EXPECT_EQ(Item(id).text(), "") << id;
    EXPECT_EQ(static_cast<QLineEdit*>(Item(F::IDC_FTP_PASSWORD).widget())->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Item(F::IDC_FTP_GROUP).text(), "FTP parametere for aktiv overf\xF8ring av PWeb");
}

TEST_F(FormAdmUserTest, EachFieldIsStoredInItsItemsWhenLeft)
{
    struct Case {
        int id;
        size_t length;
        int firstKey, secondKey;  // 0: one item
        size_t shown;             // what the field shows again
    };
    const Case cases[] = {
        {F::IDC_WEB, 45, 570, 571, 45},      {F::IDC_EMAIL, 60, 580, 581, 60},
        {F::IDC_FTP_SERVER, 40, 501, 502, 40}, {F::IDC_FTP_FOLDER, 70, 505, 506, 60},
        {F::IDC_FTP_USER, 34, 503, 0, 30},   {F::IDC_FTP_PASSWORD, 30, 504, 0, 30},
        {F::IDC_ADDRESS1, 30, 560, 0, 30},   {F::IDC_ADDRESS2, 12, 561, 0, 12},
        {F::IDC_ADDRESS3, 5, 562, 0, 5},     {F::IDC_ADDRESS4, 9, 563, 0, 9},
        {F::IDC_ACCOUNT, 11, 600, 0, 11},    {F::IDC_ORGANISER, 25, 500, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string text = Letters(c.length);
        TypeAndLeave(c.id, text);
        EXPECT_EQ(User(c.firstKey), text.substr(0, 30));
        if (c.secondKey != 0)
            EXPECT_EQ(User(c.secondKey), c.shown > 30 ? text.substr(30, c.shown - 30) : "");
        EXPECT_EQ(Item(c.id).text(), text.substr(0, c.shown));
    }
    // Shortened to 20, the web address empties its second item.
    TypeAndLeave(F::IDC_WEB, "http://www.lag.no/ab");
    EXPECT_EQ(User(570), "http://www.lag.no/ab");
    EXPECT_EQ(User(571), "");
    EXPECT_EQ(Item(F::IDC_WEB).text(), "http://www.lag.no/ab");
    // The edit limit keeps the first seven fields to their length.
    TypeAndLeave(F::IDC_ADDRESS2, Letters(35));
    EXPECT_EQ(User(561), Letters(30));
}

TEST_F(FormAdmUserTest, AFieldLeftUnchangedWritesNothing)
{
    TypeAndLeave(F::IDC_ADDRESS1, "Skytterveien 1");
    const std::string before = ChangeCounter();
    ASSERT_FALSE(before.empty());
    // Into every field and out again, nothing typed.
    for (int id : {F::IDC_ORGANISER, F::IDC_ADDRESS1, F::IDC_ADDRESS2, F::IDC_WEB, F::IDC_EMAIL, F::IDC_FTP_SERVER,
                   F::IDC_FTP_PASSWORD, F::IDC_FTP_FOLDER}) {
        Item(id).widget()->setFocus();
        QTest::keyClick(Item(id).widget(), Qt::Key_Tab);
    }
    EXPECT_EQ(ChangeCounter(), before);
    EXPECT_EQ(User(570), "-");  // the shown "http://" was never stored
    // Typed over with the same text, still nothing.
    TypeAndLeave(F::IDC_ADDRESS1, "Skytterveien 1");
    EXPECT_EQ(ChangeCounter(), before);
}

TEST_F(FormAdmUserTest, AnotherProgramsChangeIsShownOnTheNextLoad)
{
    ASSERT_EQ(RunTool("cfg set Common/User.bvc 1 1 500 'Fjellby skytterlag'").status, 0);
    form.LoadData();
    EXPECT_EQ(Item(F::IDC_ORGANISER).text(), "Fjellby skytterlag");
}

// The passive box is the upload's mode: stored at a click, 1 or 0, and
// shown as another program leaves it.
TEST_F(FormAdmUserTest, ThePassiveBoxStoresTheUploadsMode)
{
    EXPECT_EQ(Item(F::IDC_FTP_PASSIVE).check(), 0);
    EXPECT_EQ(Item(F::IDC_FTP_PASSIVE).text(), "Passiv ftp server (ikke vanlig!)");
    EXPECT_EQ(User(507), "-");
    Item(F::IDC_FTP_PASSIVE).click();
    EXPECT_EQ(User(507), "1");
    EXPECT_EQ(Item(F::IDC_FTP_PASSIVE).check(), 1);
    Item(F::IDC_FTP_PASSIVE).click();
    EXPECT_EQ(User(507), "0");
    EXPECT_EQ(Item(F::IDC_FTP_PASSIVE).check(), 0);
    ASSERT_EQ(RunTool("cfg set Common/User.bvc 1 1 507 1").status, 0);
    form.LoadData();
    EXPECT_EQ(Item(F::IDC_FTP_PASSIVE).check(), 1);
}

TEST_F(FormAdmUserTest, TheFormOnTheScreen)
{
    TypeAndLeave(F::IDC_ORGANISER, "Fjellby skytterlag");
    TypeAndLeave(F::IDC_ADDRESS1, "Skytterveien 1");
    TypeAndLeave(F::IDC_ADDRESS2, "1234 Fjellby");
    TypeAndLeave(F::IDC_ACCOUNT, "1234.56.78903");
    TypeAndLeave(F::IDC_WEB, "http://www.fjellby-skytterlag.example.no/stevner");
    TypeAndLeave(F::IDC_EMAIL, "stevne@fjellby.example.no");
    TypeAndLeave(F::IDC_FTP_SERVER, "ftp.fjellby.example.no");
    TypeAndLeave(F::IDC_FTP_USER, "stevne");
    TypeAndLeave(F::IDC_FTP_PASSWORD, "hemmelig");
    TypeAndLeave(F::IDC_FTP_FOLDER, "web/speaker");
    Item(F::IDC_ORGANISER).widget()->clearFocus();
    EXPECT_TRUE(bvtest::LaysOutWhole(&form, {.editTexts = false}));
    EXPECT_TRUE(form.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-organiser.png"))));
}

}  // namespace
}  // namespace formadmusertest
}  // namespace bvtest
