// A row of the start list typed in BVRes's frame, by keys and the mouse,
// while another office's program (bvtool, a process of its own) corrects
// the same shooter or entry and the frame's refresh timer runs. Leaving the
// row stores what this secretary typed, field by field, over the records as
// the other office left them: its corrections stay where she typed nothing,
// and only a cell both changed brings a question, whose Ja and Nei each do
// what they say.
#include "tests/results/ui/forms/StartTypingFixture.h"

#include "ModalDriver.h"


#include "platform/ui/Prompter.h"

namespace starttyping {
namespace otherofficecorrections {

// Beside the entries fixture: shooter 2 (Hamar, Junior, B) at target 2 with
// 50.00 paid, and shooter 100 (Hamar, Junior, B), who is entered nowhere.
const std::string kShooters = R"(res shooter . 2 'Kari Holm' --club 3 --class 2 --cat B
res entry . 1 1 2 2 --class 2 --cat B --paid 5000
res shooter . 100 'Tor Moen' --club 3 --class 2 --cat B
)";

// What the secretary types into one cell: the text, then Enter.
struct Cell {
    int column;
    const char* text;
};

struct CorrectionCase {
    const char* name;
    int target;
    std::vector<Cell> typed;   // the first cell opened with the mouse, the next reached by Tab
    const char* elsewhere;     // the other office's write while the row is open
    int answer;                // to the question of a cell both changed; 0: no question may come
    const char* asked;         // the question; nullptr: none may come
    std::string entry;         // the target's entry afterwards, from the start number on
    int32_t shooterNr;
    std::string shooter;       // that shooter's line afterwards
};

void PrintTo(const CorrectionCase& c, std::ostream* out) { *out << c.name; }

// The line of bvtool's listing that begins with `prefix`, without it.
std::string LineAfter(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return line.substr(prefix.size());
    return {};
}

class OtherOfficeCorrections : public StartTypingFixture, public testing::WithParamInterface<CorrectionCase> {
protected:
    void SetUp() override
    {
        platform::SetPrompter(&asking);
        startformtest::LayCompetition(startformtest::kCompetition + kShooters);
    }
    void TearDown() override
    {
        StartTypingFixture::TearDown();
        EXPECT_EQ(asking.Unanswered(), 0) << testing::PrintToString(asking.Log());
    }

    // The row's cells as the case types them, the row left open. Its first
    // cell opens as the secretary opens one, with a double click.
    void TypeRow(int row, const std::vector<Cell>& cells)
    {
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& cell = cells[i];
            if (i == 0) {
                bvtest::ScrollGridToCell(Grid(), row, cell.column);
                QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(row, cell.column).center());
                QApplication::processEvents();
            }
            for (int guard = 0; EditorAt().second != cell.column && guard < 12; ++guard)
                Press(Qt::Key_Tab);
            ASSERT_EQ(EditorAt(), std::make_pair(row, cell.column));
            if (Grid().Column(cell.column)->Kind() == GRID_TEXT)
                Press(Qt::Key_Backspace);
            Type(cell.text);
            // Enter goes on to the next cell; from the row's last one it
            // would leave the row, so Shift+Tab goes back instead.
            if (cell.column == kLastEntryColumn)
                Press(Qt::Key_Tab, Qt::ShiftModifier);
            else
                Press(Qt::Key_Return);
        }
    }

    bvtest::LookingPrompter asking;
};

TEST_P(OtherOfficeCorrections, WhatTheOtherOfficeCorrectedStaysAndACellBothChangedIsAsked)
{
    const CorrectionCase& c = GetParam();
    StartOnEntries(1);
    // The question of changing the shooter on his number must not come:
    // were it to, it is closed, and seen.
    bvtest::ModalDriver driver;
    driver.Cancel(CDlgChoice::IDD);
    const int row = c.target - 1;
    TypeRow(row, c.typed);
    ASSERT_EQ(EditorAt().first, row) << "the row is still being typed";
    WriteElsewhere(c.elsewhere);
    if (c.answer != 0)
        asking.AnswerMessage(c.answer);
    if (c.answer == platform::IDNO)
        asking.reading = [this](const platform::MessageRequest& request) {
            bvtest::SaveFrameWithBox(Frame(), request, QMessageBox::Question, "bvres-entries-saved-elsewhere.png",
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        };
    // The row left with the mouse, for the name of target 6.
    Click(5, kColName);
    ASSERT_TRUE(bvtest::RunEventsUntil([&] { return EditorAt().first != row; }, bvtest::kPatienceMs));

    EXPECT_FALSE(driver.Done()) << "the question of changing the shooter came";
    std::vector<std::string> asked;
    for (const platform::Question& q : asking.Questions())
        asked.push_back(q.text);
    EXPECT_EQ(asked, c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{});
    const startformtest::Registers r = startformtest::ReadRegisters();
    EXPECT_EQ(LineAfter(r.entries, "1\t" + std::to_string(c.target) + "\t"), c.entry);
    EXPECT_EQ(LineAfter(r.shooters, std::to_string(c.shooterNr) + "\t"), c.shooter);
}

const std::string kHamar = "\t3\t";
// The question names the cell both changed, with what the other office
// stored in it.
const char* const kBothPaid = "Skive 2 er lagret fra en annen maskin mens du skrev (n\xE5: Bet. 100.00).\n"
                              "Vil du lagre det du skrev over den?";

INSTANTIATE_TEST_SUITE_P(
    WhileARowIsTyped, OtherOfficeCorrections,
    testing::Values(
        CorrectionCase{"PaidTypedClassAndCategoryCorrected", 2, {{kColPaid, "200"}},
                       "res shooter . 2 'Kari Holm' --class 3 --cat A", 0, nullptr, "2\t2\tB\t20000\t0\t1\t0x0\t", 2,
                       "Kari Holm" + kHamar + "3\tA\t"},
        CorrectionCase{"RemarkTypedNameCorrected", 2, {{kColRemarks, "D"}},
                       "res shooter . 2 'Kari Holm-Berg' --class 2 --cat B", 0, nullptr, "2\t2\tB\t5000\t0\t1\t0x1\t", 2,
                       "Kari Holm-Berg" + kHamar + "2\tB\t"},
        // Shooter 100 picked by his number on an empty target: his class
        // and categories, as corrected, are the entry's too.
        CorrectionCase{"NumberTypedClassAndCategoryCorrected", 4, {{kColStartNr, "100"}},
                       "res shooter . 100 'Tor Moen' --class 1 --cat A", 0, nullptr, "100\t1\tA\t0\t0\t1\t0x0\t", 100,
                       "Tor Moen" + kHamar + "1\tA\t"},
        // Only his number was typed: no question of changing the shooter.
        CorrectionCase{"NumberTypedNameCorrected", 4, {{kColStartNr, "100"}},
                       "res shooter . 100 'Tor Moe' --class 2 --cat B", 0, nullptr, "100\t2\tB\t0\t0\t1\t0x0\t", 100,
                       "Tor Moe" + kHamar + "2\tB\t"},
        CorrectionCase{"NumberPaidAndRemarkTypedClassCategoryAndNameCorrected", 4,
                       {{kColStartNr, "100"}, {kColPaid, "200"}, {kColRemarks, "D"}},
                       "res shooter . 100 'Tor Moe' --class 1 --cat A", 0, nullptr, "100\t1\tA\t20000\t0\t1\t0x1\t", 100,
                       "Tor Moe" + kHamar + "1\tA\t"},
        // Both changed the payment: Ja stores this office's, Nei keeps the
        // other's; the start score typed here is stored either way.
        CorrectionCase{"PaidTypedByBothJa", 2, {{kColPaid, "200"}, {kColStartScore, "1.5"}},
                       "res entry . 1 1 2 2 --class 2 --cat B --paid 10000", platform::IDYES, kBothPaid,
                       "2\t2\tB\t20000\t15\t1\t0x0\t", 2, "Kari Holm" + kHamar + "2\tB\t"},
        CorrectionCase{"PaidTypedByBothNei", 2, {{kColPaid, "200"}, {kColStartScore, "1.5"}},
                       "res entry . 1 1 2 2 --class 2 --cat B --paid 10000", platform::IDNO, kBothPaid,
                       "2\t2\tB\t10000\t15\t1\t0x0\t", 2, "Kari Holm" + kHamar + "2\tB\t"}),
    [](const testing::TestParamInfo<CorrectionCase>& info) { return std::string(info.param.name); });

}  // namespace otherofficecorrections
}  // namespace starttyping
