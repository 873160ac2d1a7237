// The boxes and the system's dialogs BVRes opens on the screen (the file
// dialog "Åpne", the print dialog "Skriv ut", message boxes): F1 in each
// opens the page of the form or dialog the question came from. A box is as
// wide as its title with the window's buttons beside it.
#include "MadeOnce.h"
#include "FrameFixture.h"
#include "LayoutCheck.h"
#include "ModalDriver.h"
#include "RecordingHelp.h"
#include "tests/results/ui/forms/StartFormFixture.h"

#include "platform/ui/Help.h"
#include "results/ui/backup/FormBackup.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/dialogs/DlgCompChoice.h"
#include "results/ui/forms/FormReport.h"
#include "results/ui/registers/DlgClub.h"
#include "results/ui/registers/FormAdmClub.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace bvtest {
namespace systemdialogshelptest {

using namespace results;
namespace R = results::MainFrmResources;

// The next dialog of the system (not one of the program's own templates)
// that opens: F1 is pressed in it where its focus is, what it is noted, and
// it is closed as with Escape; so are the boxes that follow it (a cancelled
// restore still asks whether to activate what it restored).
class SystemDialogWatcher : public ModalAnswerer {
public:
    SystemDialogWatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
        m_timer.start();
    }
    // The screen prompter's boxes and choosers.
    bool WillAnswer(const platform::ModalRun& run) const override
    {
        return run.kind != platform::ModalKind::Dialog && run.kind != platform::ModalKind::PopupMenu;
    }
    std::string seen;  // the class of the dialog pressed in
    // A box's faults as it showed, its title whole in a window manager's
    // title bar among them.
    std::vector<std::string> boxFaults;

private:
    void Look()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dynamic_cast<platform::Dialog*>(dialog) || !dialog->isVisible())
            return;
        if (!seen.empty()) {
            dialog->reject();
            return;
        }
        seen = dialog->metaObject()->className();
        if (qobject_cast<QMessageBox*>(dialog)) {
            bvtest::LayoutCheckOptions options;
            options.titleWhole = true;
            boxFaults = bvtest::LayoutFaults(dialog, options);
        }
        QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(focus, Qt::Key_F1);
        dialog->reject();
    }
    QTimer m_timer;
};

struct AskedCase {
    const char* name;
    std::initializer_list<std::pair<const char*, int>> place;
    const char* dialog;  // the class of the system's dialog
    std::function<void(class SystemDialogsHelpTest&)> ask;
    uint32_t page;  // the page of the form or dialog it came from
};

class SystemDialogsHelpTest : public FrameFixture {
public:
    CResForm* Placed(FormId id) { return Frame().Panes().PlacedForm(id); }
    bool Command(int id) { return Frame().RouteCommand(id); }
    ModalDriver driver;

protected:
    void SetUp() override
    {
        BatchMadeOnce("competition.txt", startformtest::kCompetition);
        platform::SetHelpService(&help);
    }
    void TearDown() override
    {
        if (app)
            Exit();
        platform::SetHelpService(nullptr);
    }
    RecordingHelp help;
};

TEST_F(SystemDialogsHelpTest, F1InABoxOrASystemDialogOpensThePageOfWhereItWasAsked)
{
    const AskedCase cases[] = {
        {"Åpne, the import of shooters from the start list",
         {{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1}}, "QFileDialog",
         [](SystemDialogsHelpTest& t) {
             t.Placed(FORMID_START)->setFocus();
             t.Command(R::ID_FIL_IMPORTERSKYTTERE);
         },
         103},
        {"Åpne, a backup restored", {{"Tab", TAB_ADMIN}, {"TabAdm", 5}}, "QFileDialog",
         [](SystemDialogsHelpTest& t) { t.Placed(FORMID_BACKUP)->item(CFormBackup::IDC_IMPORT).click(); }, 162},
        {"Skriv ut, a list of the report form", {{"Tab", TAB_REPORT}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}},
         "QPrintDialog",
         [](SystemDialogsHelpTest& t) { t.Placed(FORMID_REPORT)->item(CFormReport::IDC_PRINT).click(); }, 115},
        {"Finnes fra før!, a new club under a number the register has", {{"Tab", TAB_ADMIN}, {"TabAdm", 2}},
         "QMessageBox",
         [](SystemDialogsHelpTest& t) {
             t.driver.Next(CDlgClub::IDD, [](platform::Dialog& d) {
                 d.item(CDlgClub::IDC_NUMBER).setText("2");
                 d.item(CDlgClub::IDC_NAME).setText("Lillehammer");
                 d.OnOK();
             });
             t.driver.Cancel(CDlgClub::IDD);
             t.Placed(FORMID_ADMCLUB)->item(CFormAdmClub::IDC_NEW).click();
         },
         CFormAdmClub::IDD},
        {"a competition chosen without a row, in the competition dialog",
         {{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_COMP}}, "QMessageBox",
         [](SystemDialogsHelpTest& t) {
             t.driver.Next(CDlgCompChoice::IDD, [](platform::Dialog& d) {
                 d.item(CDlgCompChoice::IDC_LIST).setSelection(-1);
                 d.item(CDlgCompChoice::IDC_SELECT).click();
                 d.OnCancel();
             });
             t.Command(R::ID_FIL_STEVNE);
         },
         CDlgCompChoice::IDD},
    };
    for (const AskedCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoreProfile(c.place);
        Start();
        Activate();
        help.requests.clear();
        SystemDialogWatcher watcher;
        c.ask(*this);
        QApplication::processEvents();
        EXPECT_EQ(watcher.seen, c.dialog);
        // One page opened, the page of where it was asked (the form's own,
        // or the frame's for the place, by where the focus was).
        std::vector<uint32_t> pages;
        for (const auto& [page, command] : help.requests)
            pages.push_back(page);
        EXPECT_EQ(pages, std::vector<uint32_t>{c.page});
        EXPECT_TRUE(watcher.boxFaults.empty()) << testing::PrintToString(watcher.boxFaults);
        EXPECT_TRUE(driver.Done());
        Exit();
        app = std::make_unique<CBVResApp>();
    }
}

}  // namespace systemdialogshelptest
}  // namespace bvtest
