// The shooting program editor driven by control id as the range officer
// drives it: who may edit which programs, every button and cell edit with
// the keys it writes (read back with bvtool from Program.BVC and
// Program2.BVC), renaming sub-sums and classes through the header, export
// and import through the buttons, help and the screen.
#include "GridDriver.h"
#include "MadeOnce.h"
#include "ModalDriver.h"
#include "ProgramFiles.h"
#include "SetupFixture.h"

#include "foundation/files/ConfigItem.h"
#include "foundation/settings/RangeSettings.h"
#include "platform/files/FileSystem.h"
#include "range/setup/ProgramEdits.h"
#include "range/ui/dialogs/DlgInput.h"
#include "range/ui/setup/DlgProgram.h"

#include <QHeaderView>

#include <algorithm>
#include <filesystem>

namespace program_editor_test {

using D = CDlgProgram;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
namespace PE = ProgramEdits;

// Organisation filter entries: private, ..., NSF (code 2).
constexpr int kPrivate = 0;
// Item data 2 is the NSF entry of the organisation filter. The same value is written as
// organisation for program 100 here and for every program of the full file below.
constexpr int kNsf = 2;

// Builds the line the prompter logs for one message box: icon, buttons, a default of 0, empty
// brackets, the text, and the answer after "->". For example, Message("Question", "YesNo",
// question, IDYES) ends in " -> " followed by IDYES's number.
std::string Message(const char* icon, const char* buttons, const std::string& text, int answer)
{
    return std::string("Message ") + icon + " " + buttons + " default 0 [] " + text + " -> " + std::to_string(answer);
}
// A stop message, which the script lets pass with OK.
std::string Stop(const std::string& text) { return Message("Stop", "Ok", text, IDOK) + " (unanswered)"; }

// Compared word for word with the editor's stop texts, so any change to the dialog's wording must
// be made here too.
const std::string kNoEdit = "You may not change these programs.";
const std::string kNoSelection = "Select a program first.";

// Opens the editor on a range holding three programs and drives it through the dialog kept in dlg.
// Open must be called before any helper that touches dlg. The pointer does not own the dialog; it
// is valid only while the pointer Open returned is alive.
class ProgramEditorTest : public bvtest::SetupTest {
protected:
    void SetUp() override
    {
        // The base fixture's set-up runs before any program is written.
        SetupTest::SetUp();
        // The turning program becomes private program 101 and the plain one NSF program 5, as the
        // listings in the tests show.
        bvtest::WriteProgram(bvtest::TurningProgram());
        bvtest::WriteProgram(bvtest::PlainProgram());
        // Program 100 of NSF: the range's own although it lies among the
        // organisations' programs. It fills Program.BVC's last slot.
        bvtest::ProgramKeys hundred;
        // One series of 3 shots. Its shots are read back at key 2 of section 25, because series
        // row r is stored under key r + 2.
        hundred.number = 100;
        hundred.name = "Hundred";
        hundred.organisation = kNsf;
        hundred.series = {{"Only", 3}};
        bvtest::WriteProgram(hundred);
    }

    // Create must succeed. The dialog is sized, shown and given one pass of the event loop before
    // it is returned, so header sections have positions and cells can be opened. Each call moves
    // dlg to the new dialog.
    std::unique_ptr<D> Open()
    {
        auto d = std::make_unique<D>(Range());
        EXPECT_TRUE(d->Create());
        d->resize(760, 520);
        d->show();
        QCoreApplication::processEvents();
        dlg = d.get();
        return d;
    }
    void Filter(int code)
    {
        // The entry is found by its item data, the organisation code, not by its place in the
        // combo.
        platform::Control org = dlg->item(D::IDC_ORG);
        org.choose(org.findItemData(code));
    }
    void Tab(int tab) { dlg->item(D::IDC_TABS).choose(tab); }
    void SelectProgram(int row)
    {
        // The grid's current row is set as well as its selection, and before it.
        // ProgramButtonsExportAndImport clears the selection with SelectRow(-1, 0) to reach the
        // no-selection case.
        dlg->Programs().m_currentRow = static_cast<int16_t>(row);
        dlg->Programs().SelectRow(row, 1);
    }
    std::vector<int> Listed()
    {
        std::vector<int> out;
        // Each row's item data is its program number, so under the NSF filter this yields {5, 100}
        // in grid order.
        for (int r = 0; r < dlg->Programs().GetItemCount(); ++r)
            out.push_back(static_cast<int>(dlg->Programs().GetItemData(r)));
        return out;
    }
    std::string ProgramCell(int row, int column) { return dlg->Programs().GetItemText(row, column); }
    std::string SerieCell(int row, int column) { return dlg->Series().GetItemText(row, column); }
    void Click(int id) { dlg->item(id).click(); }
    // An item as another program reads it at once (bvtool reads the
    // decisive ones; each of its runs takes a while).
    static std::string Item(const std::string& file, int section, int index, int key)
    {
        // A fresh reader opened at each call sees what the editor has written to disk by then. A
        // key that is absent comes back as kNoItem.
        CBVConfig reader;
        reader.Open(".\\" + file, 0);
        return reader.ReadString(section, index, key, kNoItem);
    }
    // The program as bvtool shows it.
    static std::string Prog(int n)
    {
        // Runs bvtool's prog command on the current folder with stderr merged into stdout, so an
        // error from the tool would show up in the compared text.
        return bvtest::RunCommand(std::string("'") + BV_BINARY_DIR + "/tools/bvtool/bvtool' prog . " +
                                  std::to_string(n) + " 2>&1");
    }
    // The header of a series grid column clicked with the mouse.
    void ClickHeader(int column)
    {
        // If the series grid has no header the assertion fails and the click is skipped.
        auto* header = dlg->Series().findChild<QHeaderView*>();
        ASSERT_NE(header, nullptr);
        // Aims at the middle of the section in viewport coordinates. sectionViewportPosition takes
        // any horizontal scrolling into account.
        QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    D* dlg = nullptr;
};

TEST_F(ProgramEditorTest, TheEditRightByFilterAndAdminCode)
{
    struct Case {
        const char* name;
        int filter;
        const char* code;  // typed before the filter is chosen
        bool maker;        // the maker's own range
        std::vector<int> listed;
        bool right;
    };
    // The admin code is case-sensitive: its upper-case form grants nothing. Filter 3 lists no
    // program, yet the right holds because the code was typed.
    const Case cases[] = {
        {"private programs: always", kPrivate, "", false, {101}, true},
        {"an organisation's without the code", kNsf, "", false, {5, 100}, false},
        {"a wrong code", kNsf, "QIV408", false, {5, 100}, false},
        {"with the admin code", kNsf, "qiv408", false, {5, 100}, true},
        {"on the maker's range", kNsf, "", true, {5, 100}, true},
        {"another organisation has none here", 3, "qiv408", false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both range items are rewritten in every case, so the maker's values never carry over
        // into the next case.
        WriteItem(Range(), RangeItems::kUserName, c.maker ? "Brevandi a.s" : "Skytterlag");
        WriteItem(Range(), RangeItems::kSponsor1, c.maker ? "Kontrollveien" : "");
        prompter.Clear();
        auto d = Open();
        EXPECT_EQ(d->Caption(), "Shooting programs");
        // Every case opens on the private filter, whose only program is 101.
        EXPECT_EQ(Listed(), std::vector<int>{101});
        d->item(D::IDC_ADMIN).setText(c.code);
        // The code counts from the next fill of the list.
        Filter(c.filter);
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(d->EditRight(), c.right);
        for (int r = 0; r < d->Programs().GetItemCount(); ++r)
            EXPECT_EQ(d->Programs().LastColumn(r), c.right ? PE::kColEquipment : 0);
        EXPECT_EQ(d->Programs().m_firstColumn, c.right ? 0 : 5);
        if (!c.right) {
            // Every changing button refuses; nothing is asked beyond that.
            for (int id : {D::IDC_NEWPROG, D::IDC_DELPROG, D::IDC_IMPORT, D::IDC_NEWSERIE, D::IDC_DELSERIE})
                Click(id);
            // Five clicks log five identical stop lines and no question, so none of these buttons
            // reaches its confirmation.
            EXPECT_EQ(prompter.Log(), std::vector<std::string>(5, Stop(kNoEdit)));
        }
        // OK closes the dialog with IDOK whether or not the edit right was held.
        d->item(D::IDC_OK).click();
        EXPECT_EQ(d->Result(), IDOK);
    }
}

TEST_F(ProgramEditorTest, SeriesOfProgramHundredAreTheRangesOwn)
{
    auto d = Open();
    Filter(kNsf);
    ASSERT_EQ(Listed(), (std::vector<int>{5, 100}));
    EXPECT_FALSE(d->EditRight());
    // Program 5: nothing can be edited.
    SelectProgram(0);
    ASSERT_EQ(d->Series().GetItemCount(), 2);
    // Program 5 has no editable series cells: LastColumn is 0 and m_firstColumn is 10, so no cell
    // editor opens.
    EXPECT_EQ(d->Series().LastColumn(0), 0);
    EXPECT_EQ(d->Series().m_firstColumn, 10);
    EXPECT_EQ(bvtest::OpenGridEditor(d->Series(), 0, PE::kColShots), nullptr);
    // Program 100: its series can, its row cannot.
    SelectProgram(1);
    ASSERT_EQ(d->Series().GetItemCount(), 1);
    // For program 100 the series grid is editable from the series name onward, while the program
    // row stays closed.
    EXPECT_EQ(d->Series().m_firstColumn, PE::kColSerieName);
    bvtest::TypeIntoGrid(d->Series(), 0, PE::kColShots, "12");
    EXPECT_EQ(SerieCell(0, PE::kColShots), "12");
    // The 12 shots typed into row 0 land at key 2 of section 25 in Program.BVC.
    EXPECT_EQ(Cfg("Program.BVC", 25, 100, 2), "12");
    EXPECT_EQ(bvtest::OpenGridEditor(d->Programs(), 1, PE::kColName), nullptr);
    // Program.BVC counts 100 slots, but only two are named: a new program
    // takes the first empty one and never spills into Program2.BVC.
    d->item(D::IDC_ADMIN).setText("qiv408");
    Filter(kNsf);
    ASSERT_TRUE(d->EditRight());
    Click(D::IDC_NEWPROG);
    EXPECT_TRUE(prompter.Log().empty());
    EXPECT_EQ(Listed(), (std::vector<int>{1, 5, 100}));
    // Section 29 keys 530, 500 and 690 hold the slots used, the name and the organisation. The
    // slot count stays 100 because slot 1 lies within it, and Program2.BVC's count stays 1.
    EXPECT_EQ(CfgItems("Program.BVC", {{29, 1, 530}, {29, 1, 500}, {29, 1, 690}}),
              (std::vector<std::string>{"100", "Program 1", "2"}));
    EXPECT_EQ(Cfg("Program2.BVC", 29, 1, 530), "1");
}

// A range whose Program.BVC holds 100 programs of NSF, program n with n
// shots in each of its two series, and competitions that name some of them.
class FullProgramFileTest : public ProgramEditorTest {
protected:
    // The range as above, afresh: no competition, the full file. The file
    // is written once (a thousand items, each its own write) and copied.
    static void Fill()
    {
        // Both competition folders and the program file with its undo copy are removed, so every
        // case starts from the same range.
        std::filesystem::remove_all("Comp0");
        std::filesystem::remove_all("Comp3");
        std::filesystem::remove("Program.BVC");
        std::filesystem::remove("Program.BVC.undo");
        bvtest::CopyMadeOnce("a program file of 100 NSF programs", WriteFullFile);
        ASSERT_TRUE(std::filesystem::exists("Program.BVC"));
    }
    static void WriteFullFile()
    {
        using namespace ProgramItems;
        CBVConfig file;
        file.Open(".\\Program.BVC", 1);
        ASSERT_TRUE(file.IsOpen());
        // Flushing is turned off for the thousand writes and back on once they are done.
        file.SetWritesFlushed(false);
        file.WriteInt(kProgramSection, 1, kKeySlotsUsed, 100);
        for (int n = 1; n <= 100; ++n) {
            file.WriteString(kProgramSection, n, kKeyName, ("NSF " + std::to_string(n)).c_str());
            file.WriteInt(kProgramSection, n, kKeyOrganisation, kNsf);
            file.WriteInt(kProgramSection, n, kKeySerieCount, 2);
            file.WriteInt(kProgramSection, n, kKeyClassCount, 1);
            // One class per program whose stored text "!!" gives series 1 and 2 the value 1 each,
            // with each character standing for 32 plus its value.
            file.WriteString(kClassDef, n, 2, "!!");
            for (int s = 2; s <= 3; ++s) {
                // Series 1 and 2 are keys 2 and 3. Program n's series hold n shots each and
                // exchange number 7, so slot 50 reads back 50, 50 and 7.
                file.WriteInt(kSerieShots, n, s, n);
                file.WriteInt(kSerieExch, n, s, 7);
            }
        }
        file.SetWritesFlushed(true);
    }
    // Competition c shooting program n.
    static void Competition(int c, int program)
    {
        const std::string folder = "Comp" + std::to_string(c);
        ASSERT_EQ(platform::CreateFolders(folder), 0);
        CBVConfig comp;
        comp.Open(".\\" + folder + "\\Comp.BVC", 1);
        // The program number goes to key 15 of section 2 in the competition's Comp.BVC. The editor
        // treats a deleted slot named there as still in use.
        comp.WriteInt(2, 1, 15, program);
    }
    // Deletes program n with the editor's button, answering Yes.
    void Delete(int n)
    {
        // Looks the program up by number in the current listing, so the row is right whatever was
        // deleted before. A failed lookup reports n.
        const std::vector<int> listed = Listed();
        const auto at = std::find(listed.begin(), listed.end(), n);
        ASSERT_NE(at, listed.end()) << n;
        SelectProgram(static_cast<int>(at - listed.begin()));
        // Yes is queued before the click so that the delete confirmation takes it.
        prompter.AnswerMessage(IDYES);
        Click(D::IDC_DELPROG);
    }
};

TEST_F(FullProgramFileTest, NewAndImportTakeTheSlotADeletedProgramLeftOnceNoCompetitionUsesIt)
{
    const std::string full = "All 100 places of the program file are taken. A deleted program gives up its place once "
                             "no competition uses it: delete a program that no competition uses.";
    const std::string question = "Import the program 'Luft 10m'";
    struct Case {
        const char* name;
        std::vector<int> deleted;
        std::vector<std::pair<int, int>> competitions;  // (competition, program)
        bool import;
        int taken;  // the slot the new program takes; 0: refused
    };
    // With 12, 40 and 60 deleted and 12 still shot by competition 3, the lowest free slot, 40, is
    // taken. When every deleted slot is in use, the full-file message comes.
    const Case cases[] = {
        {"nothing deleted: New", {}, {}, false, 0},
        {"nothing deleted: Import asks nothing", {}, {}, true, 0},
        {"a deleted program's slot: New", {37}, {}, false, 37},
        {"a deleted program's slot: Import", {37}, {}, true, 37},
        {"a competition still shoots the deleted one", {12}, {{3, 12}, {0, 12}}, false, 0},
        {"the practice competition shoots it", {12}, {{0, 12}}, true, 0},
        {"the first slot no competition uses", {12, 40, 60}, {{3, 12}}, false, 40},
        {"Import past the one in use", {12, 40}, {{3, 12}}, true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill();
        for (const auto& [comp, program] : c.competitions)
            Competition(comp, program);
        bvtest::TempFolder::Write("ProgExport.ini", "[Prog]\r\nName=Luft 10m\r\nSize=5\r\nSerieCount=1\r\n"
                                                    "[Serie1]\r\nName=Match\r\nShots=60\r\nMark=1\r\nExch=1\r\n");
        prompter.Clear();
        auto d = Open();
        d->item(D::IDC_ADMIN).setText("qiv408");
        Filter(kNsf);
        for (int n : c.deleted)
            Delete(n);
        prompter.Clear();
        // Yes is queued only when Import will get as far as its question. A refused Import logs
        // only the stop and asks nothing.
        if (c.import && c.taken != 0)
            prompter.AnswerMessage(IDYES);
        Click(c.import ? D::IDC_IMPORT : D::IDC_NEWPROG);

        std::vector<std::string> told;
        if (c.taken == 0)
            told.push_back(Stop(full));
        else if (c.import)
            told.push_back(Message("Question", "YesNo", question, IDYES));
        EXPECT_EQ(prompter.Log(), told);

        // The file's slots read back: still 100, each deleted one empty
        // unless the new program took it, the others as they were.
        const int n = c.taken != 0 ? c.taken : c.deleted.empty() ? 50 : c.deleted.front();
        const std::vector<std::string> slot =
            CfgItems("Program.BVC", {{29, 1, 530}, {29, n, 500}, {29, n, 690}, {29, n, 531}, {25, n, 2}, {25, n, 3},
                                     {12, n, 2}, {29, n, 532}, {500, n, 2}, {29, n + 1, 500}, {25, n + 1, 2}});
        const std::string next = std::to_string(n + 1);
        std::vector<std::string> expected;
        if (c.taken == 0 && c.deleted.empty())
            expected = {"100", "NSF 50", "2", "2", "50", "50", "7", "1", "!!", "NSF " + next, next};
        else if (c.taken == 0)  // the deleted program still gives its competition its series
            expected = {"100", "", "2", "2", std::to_string(n), std::to_string(n), "7", "1", "!!", "NSF " + next, next};
        else if (c.import)
            expected = {"100", "Luft 10m", "2", "1", "60", "0", "1", "0", "                    ", "NSF " + next, next};
        else  // a new program: nothing of the deleted one comes back
            expected = {"100", "Program " + std::to_string(n), "2", "0", "0", "0", "1", "0", "                    ",
                        "NSF " + next, next};
        EXPECT_EQ(slot, expected);
        if (c.taken != 0) {
            const std::vector<int> listed = Listed();
            EXPECT_NE(std::find(listed.begin(), listed.end(), c.taken), listed.end());
            // Deleting 12, 40 and 60 and then adding one leaves 100 - 3 + 1 = 98 programs listed.
            EXPECT_EQ(listed.size(), 100u - c.deleted.size() + 1);
        }
        d->item(D::IDC_OK).click();
    }
}

TEST_F(ProgramEditorTest, CellEditsWriteTheirKeys)
{
    auto d = Open();
    ASSERT_EQ(Listed(), std::vector<int>{101});
    SelectProgram(0);
    CGridList& p = d->Programs();
    CGridList& s = d->Series();
    EXPECT_EQ(ProgramCell(0, PE::kColCommand), "12.5");
    EXPECT_EQ(ProgramCell(0, PE::kColEquipment), "Turning targets");

    // The name is trimmed, and a command typed as "7.5" is stored as 75.
    bvtest::TypeIntoGrid(p, 0, PE::kColName, "  Felt 30m ");
    bvtest::TypeIntoGrid(p, 0, PE::kColSize, "8");
    bvtest::TypeIntoGrid(p, 0, PE::kColCommand, "7.5");
    bvtest::ChooseInGrid(p, 0, PE::kColEquipment, 129);
    EXPECT_EQ(ProgramCell(0, PE::kColName), "Felt 30m");
    EXPECT_EQ(ProgramCell(0, PE::kColCommand), "7.5");
    EXPECT_EQ(ProgramCell(0, PE::kColEquipment), "Turning targets, by time");

    // Tab 0 of a turning-target program: the timing and the target.
    ASSERT_EQ(s.GetColumnCount(), 10);
    EXPECT_EQ(s.GetColumnHeader(PE::kColDelay), "Delay");
    EXPECT_EQ(SerieCell(0, PE::kColTimer), "");
    // Series 2's timer of 150 shows as "15.0" and series 1's "none" as empty.
    EXPECT_EQ(SerieCell(1, PE::kColTimer), "15.0");
    bvtest::TypeIntoGrid(s, 1, PE::kColDelay, "3.5");
    // The delay cell shows "3", while series 2's stored delay, the second field of section 26,
    // reads 35 in the check below.
    EXPECT_EQ(SerieCell(1, PE::kColDelay), "3");
    bvtest::TypeIntoGrid(s, 0, PE::kColTimer, "12.5");
    EXPECT_EQ(SerieCell(0, PE::kColTimer), "12.5");
    // Text that holds no digit clears the timer, and the stored field becomes "X".
    bvtest::TypeIntoGrid(s, 1, PE::kColTimer, " ,. ");
    EXPECT_EQ(SerieCell(1, PE::kColTimer), "");
    bvtest::TypeIntoGrid(s, 1, PE::kColGreen, "4.5");
    bvtest::TypeIntoGrid(s, 1, PE::kColRepeat, "3");
    bvtest::ChooseInGrid(s, 2, PE::kColTarget, 2);
    bvtest::ChooseInGrid(s, 2, PE::kColMark, 2);
    bvtest::TypeIntoGrid(s, 2, PE::kColSerieName, "Finale");
    bvtest::TypeIntoGrid(s, 2, PE::kColShots, "6");
    EXPECT_EQ(SerieCell(2, PE::kColTarget), "Target 2");
    EXPECT_EQ(SerieCell(2, PE::kColMark), "Blocked");

    // Tab 1: sub-sum membership; tab 2: class values; tab 3: exchange numbers.
    Tab(PE::kTabSubSums);
    ASSERT_EQ(s.GetColumnCount(), 6);
    EXPECT_EQ(s.GetColumnHeader(4), "Grunn");
    EXPECT_EQ(SerieCell(2, 5), "1");
    bvtest::TypeIntoGrid(s, 2, 4, "1");
    // Sub-sum Grunn goes from series 1 and 2 to series 2 and 3, which bvtool later lists as
    // "series 0 1 1".
    bvtest::TypeIntoGrid(s, 0, 4, "");
    Tab(PE::kTabClasses);
    ASSERT_EQ(s.GetColumnCount(), 5);
    EXPECT_EQ(SerieCell(0, 4), "3 - lifts 1 and 2");
    // Section 26 keeps timer;delay;green;red;repeat per series, matching bvtool's line, e.g.
    // "125;30;35;70;1;" for series 1.
    bvtest::ChooseInGrid(s, 1, 4, 5);
    Tab(PE::kTabExchange);
    ASSERT_EQ(s.GetColumnCount(), 5);
    EXPECT_EQ(s.GetColumnHeader(4), "Exch. no.");
    bvtest::TypeIntoGrid(s, 0, 4, "9");
    EXPECT_TRUE(prompter.Log().empty());

    // The class text "#%'" holds characters 35, 37 and 39, which decode as 3, 5 and 7, the 5 being
    // the value chosen above. The sub-sum text holds a blank followed by "!!", which is 0, 1 and
    // 1, padded to 20 characters.
    EXPECT_EQ(CfgItems("Program2.BVC", {{29, 1, 500}, {29, 1, 550}, {29, 1, 520}, {29, 1, 1}, {26, 1, 2}, {26, 1, 3},
                                        {33, 1, 4}, {28, 1, 4}, {8, 1, 4}, {34, 1, 2}, {500, 1, 2}, {12, 1, 2}}),
              (std::vector<std::string>{"Felt 30m", "8", "75", "129", "125;30;35;70;1;", "X;35;45;70;3;", "2", "2",
                                        "Finale", " !!                 ", "#%'                 ", "9"}));
    EXPECT_EQ(Prog(101),
              "Program: 101\nName: Felt 30m\nEquipment: 129\nCommand: 75\nOrganisation: 0\nSize: 8\nSeries: 3\n"
              "  1: Pr\xC3\xB8ve; shots 5; mark 0; target 0; exchange 9; timer 125; delay 30; green 35; red 70; rep 1\n"
              "  2: Presisjon; shots 10; mark 1; target 1; exchange 2; timer none; delay 35; green 45; red 70; rep 3\n"
              "  3: Finale; shots 6; mark 2; target 2; exchange 3; timer none; delay 0; green 0; red 0; rep 0\n"
              "Classes: 1\n  1: Senior; series 3 5 7\n"
              "Sub-sums: 2\n  1: Grunn; series 0 1 1\n  2: Finale; series 0 0 1\n");
    // The command typed as 12.5 is stored as 125 and shows so.
    bvtest::TypeIntoGrid(p, 0, PE::kColCommand, "12.5");
    EXPECT_EQ(Cfg("Program2.BVC", 29, 1, 520), "125");
    EXPECT_EQ(ProgramCell(0, PE::kColCommand), "12.5");
    // A program for other equipment has the timer alone.
    bvtest::ChooseInGrid(p, 0, PE::kColEquipment, 0);
    Tab(PE::kTabBasic);
    EXPECT_EQ(s.GetColumnCount(), 5);
    EXPECT_EQ(ProgramCell(0, PE::kColEquipment), "");
}

TEST_F(ProgramEditorTest, SeriesAndColumnButtons)
{
    auto d = Open();
    SelectProgram(0);
    CGridList& s = d->Series();
    bvtest::TypeIntoGrid(s, 2, PE::kColSerieName, "Last");
    // The last series goes and comes back: named afresh, its other keys kept.
    Click(D::IDC_DELSERIE);
    EXPECT_EQ(s.GetItemCount(), 2);
    EXPECT_EQ(Item("Program2.BVC", 29, 1, 531), "2");
    EXPECT_EQ(Item("Program2.BVC", 8, 1, 4), "Last");
    Click(D::IDC_NEWSERIE);
    ASSERT_EQ(s.GetItemCount(), 3);
    EXPECT_EQ(SerieCell(2, PE::kColSerieName), "Serie 3");
    EXPECT_EQ(SerieCell(2, PE::kColShots), "5");
    EXPECT_EQ(CfgItems("Program2.BVC", {{29, 1, 531}, {8, 1, 4}, {25, 1, 4}}),
              (std::vector<std::string>{"3", "Serie 3", "5"}));
    // Up to 28 series, then the officer is told.
    for (int i = 3; i < 28; ++i)
        Click(D::IDC_NEWSERIE);
    EXPECT_EQ(s.GetItemCount(), 28);
    EXPECT_TRUE(prompter.Log().empty());
    // The 29th series is refused with a stop, and the stored count stays 28.
    Click(D::IDC_NEWSERIE);
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{Stop("A program has at most 28 series.")});
    EXPECT_EQ(Item("Program2.BVC", 29, 1, 531), "28");

    // The column buttons serve the sub-sum and class tabs only.
    EXPECT_FALSE(d->item(D::IDC_NEWCOLUMN).visible());
    Tab(PE::kTabSubSums);
    EXPECT_TRUE(d->item(D::IDC_NEWCOLUMN).visible());
    EXPECT_EQ(d->item(D::IDC_NEWCOLUMN).text(), "New sub-sum");
    Click(D::IDC_NEWCOLUMN);
    EXPECT_EQ(s.GetColumnCount(), 7);
    EXPECT_EQ(s.GetColumnHeader(6), "Sum3");
    // A new sub-sum is named Sum<k> with a blank 20-character membership text under key k + 1.
    EXPECT_EQ(Item("Program2.BVC", 29, 1, 533), "3");
    EXPECT_EQ(Item("Program2.BVC", 9, 1, 4), "Sum3");
    EXPECT_EQ(Item("Program2.BVC", 34, 1, 4), "                    ");
    // Ten at most, silently.
    for (int i = 0; i < 9; ++i)
        Click(D::IDC_NEWCOLUMN);
    EXPECT_EQ(Item("Program2.BVC", 29, 1, 533), "10");
    // Ten sub-sums plus the 4 fixed columns give 14. The extra clicks at ten write nothing and log
    // nothing.
    EXPECT_EQ(s.GetColumnCount(), 14);
    Click(D::IDC_DELCOLUMN);
    EXPECT_EQ(Item("Program2.BVC", 29, 1, 533), "9");
    Tab(PE::kTabClasses);
    EXPECT_EQ(d->item(D::IDC_DELCOLUMN).text(), "Delete class");
    Click(D::IDC_NEWCOLUMN);
    EXPECT_EQ(s.GetColumnHeader(5), "2");
    EXPECT_EQ(CfgItems("Program2.BVC", {{29, 1, 532}, {6, 1, 3}, {501, 1, 3}, {528, 1, 3}, {500, 1, 3}}),
              (std::vector<std::string>{"2", "2", "", "", kNoItem}));
    Click(D::IDC_DELCOLUMN);
    Click(D::IDC_DELCOLUMN);
    // The third delete meets zero classes: the count stays 0 and nothing is logged.
    Click(D::IDC_DELCOLUMN);
    EXPECT_EQ(Cfg("Program2.BVC", 29, 1, 532), "0");
    EXPECT_EQ(s.GetColumnCount(), 4);
    Tab(PE::kTabExchange);
    EXPECT_FALSE(d->item(D::IDC_DELCOLUMN).visible());
    // The one logged line is the 28-series stop.
    EXPECT_EQ(prompter.Log().size(), 1u);
}

TEST_F(ProgramEditorTest, HeaderClickRenamesSubSumsAndClasses)
{
    auto d = Open();
    SelectProgram(0);
    bvtest::ModalDriver modal;
    // Builds a handler that checks the prompt opens with "Name of ", types the given text and
    // presses OK.
    auto answer = [](const std::string& text) {
        return [text](platform::Dialog& input) {
            EXPECT_EQ(input.item(CDlgInput::IDC_PROMPT).text().substr(0, 8), "Name of ");
            input.item(CDlgInput::IDC_TEXT).setText(text);
            input.item(CDlgInput::IDC_OK).click();
        };
    };
    Tab(PE::kTabSubSums);
    modal.Next(CDlgInput::IDD, [](platform::Dialog& input) {
        EXPECT_EQ(input.item(CDlgInput::IDC_PROMPT).text(), "Name of the sub-sum:");
        EXPECT_EQ(input.item(CDlgInput::IDC_TEXT).text(), "Finale");
        input.item(CDlgInput::IDC_TEXT).setText("Final");
        input.item(CDlgInput::IDC_OK).click();
    });
    ClickHeader(5);
    EXPECT_EQ(d->Series().GetColumnHeader(5), "Final");
    // A click on a fixed column, and a cancelled rename, change nothing.
    ClickHeader(2);
    modal.Cancel(CDlgInput::IDD);
    ClickHeader(4);
    Tab(PE::kTabClasses);
    modal.Next(CDlgInput::IDD, answer("Veteran"));
    ClickHeader(4);
    EXPECT_TRUE(modal.Done());
    EXPECT_EQ(modal.Seen().size(), 3u);
    EXPECT_EQ(d->Series().GetColumnHeader(4), "Veteran");
    // Sub-sum k's name is key k + 1 of section 9, and class names are in section 6.
    EXPECT_EQ(CfgItems("Program2.BVC", {{9, 1, 3}, {9, 1, 2}, {6, 1, 2}}),
              (std::vector<std::string>{"Final", "Grunn", "Veteran"}));
    // Without the edit right the headers rename nothing.
    Filter(kNsf);
    SelectProgram(1);
    Tab(PE::kTabSubSums);
    ClickHeader(3);
    EXPECT_EQ(modal.Seen().size(), 3u);
}

TEST_F(ProgramEditorTest, ProgramButtonsExportAndImport)
{
    auto d = Open();
    // Nothing selected: delete and export ask for a program.
    d->Programs().SelectRow(-1, 0);
    Click(D::IDC_DELPROG);
    Click(D::IDC_EXPORT);
    EXPECT_EQ(prompter.Log(), std::vector<std::string>(2, Stop(kNoSelection)));
    // A refused export leaves the exchange file empty.
    EXPECT_FALSE(bvtest::TempFolder::Read("ProgExport.ini").size());

    // A new private program takes the next slot of Program2.BVC.
    Click(D::IDC_NEWPROG);
    EXPECT_EQ(Listed(), (std::vector<int>{101, 102}));
    // Private programs use Program2.BVC, where slot 2 is program 102, named "Program 2" with
    // organisation 0.
    EXPECT_EQ(CfgItems("Program2.BVC", {{29, 1, 530}, {29, 2, 500}, {29, 2, 690}}),
              (std::vector<std::string>{"2", "Program 2", "0"}));
    // Exported, imported (Yes) and imported again: the file was emptied.
    SelectProgram(0);
    Click(D::IDC_EXPORT);
    EXPECT_NE(bvtest::TempFolder::Read("ProgExport.ini").find("Name=Felt 25m"), std::string::npos);
    prompter.Clear();
    // Answers are used in order: No for the first import, which changes nothing, and Yes for the
    // second.
    prompter.AnswerMessage(IDNO).AnswerMessage(IDYES);
    Click(D::IDC_IMPORT);
    EXPECT_EQ(Listed(), (std::vector<int>{101, 102}));
    Click(D::IDC_IMPORT);
    EXPECT_EQ(Listed(), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(d->Programs().GetItemText(2, 0), "Felt 25m");
    // The accepted import emptied the file, so this third import stops.
    Click(D::IDC_IMPORT);
    const std::string question = "Import the program 'Felt 25m'";
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{Message("Question", "YesNo", question, IDNO),
                                                        Message("Question", "YesNo", question, IDYES),
                                                        Stop("ProgExport.ini holds no program to import.")}));
    // Delete: No keeps the program, Yes frees its slot.
    prompter.Clear();
    prompter.AnswerMessage(IDNO).AnswerMessage(IDYES);
    SelectProgram(1);
    Click(D::IDC_DELPROG);
    EXPECT_EQ(Listed(), (std::vector<int>{101, 102, 103}));
    Click(D::IDC_DELPROG);
    EXPECT_EQ(Listed(), (std::vector<int>{101, 103}));
    // Deleting 102 empties slot 2's name, but the slots-used count stays at 3.
    EXPECT_EQ(CfgItems("Program2.BVC", {{29, 2, 500}, {29, 1, 530}}), (std::vector<std::string>{"", "3"}));
    EXPECT_EQ(prompter.Log().size(), 2u);
}

TEST_F(ProgramEditorTest, F1AsksForTheEditorsTopicAndShowsTheScreen)
{
    bvtest::HelpInUse help;
    auto d = Open();
    SelectProgram(0);
    Tab(PE::kTabSubSums);
    d->setFocus();
    QTest::keyClick(d.get(), Qt::Key_F1);
    // The one help request is recorded as the pair {137, 2}, with the sub-sum tab showing.
    EXPECT_EQ(help.requests, (std::vector<std::pair<uint32_t, int>>{{137, 2}}));
    // A series row is selected so that the saved screenshot shows a selection.
    d->Series().m_currentRow = 1;
    d->Series().SelectRow(1, 0);
    SaveScreen(*d, "program-editor.png");
}

}  // namespace
