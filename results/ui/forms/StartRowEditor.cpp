#include "results/ui/forms/StartRowEditor.h"

#include "platform/files/SystemPath.h"

#include "foundation/grid/GridEditorCore.h"
#include "foundation/grid/GridMessages.h"
#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/files/WriteRefusals.h"
#include "platform/ui/Prompter.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataClub.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/base/FormLogTexts.h"
#include "results/ui/base/WriteOverQuestion.h"
#include "results/ui/dialogs/DlgChoice.h"
#include "results/ui/forms/FormStart.h"

#include <algorithm>

namespace results {

namespace {

constexpr uint16_t kNameChars = 30;

std::string Trimmed(std::string text, uint16_t maxLength)
{
    CTextUtil::Trim(text, " \t", maxLength);
    return text;
}

}  // namespace

intptr_t StartRowEditor::OnGridSelChange(int row)
{
    if (m_form.Status().Tick())
        m_form.ClearStatus();
    if (row == -2)
        return 0;
    if (m_pendingRow != 0) {
        BV_LOG(m_log, 10, "Sel & Dirty at line %d", row);
        SaveEntry();
    } else {
        BV_LOG(m_log, 10, formlog::kRowChosen, row);
    }
    if (row == -1)
        m_form.Grid().m_editMode = 0;
    CCompetition& comp = m_form.Host().Competition();
    if (m_form.GetFormId() <= 0 || comp.context[kCtxTreeLevel] <= 0 || m_form.Event() >= EVENT_TEAMS ||
        (row & 0x8000) != 0)
        return 0;
    m_form.SetCurrentRow(row);
    m_form.Host().FormSelChange(m_form.GetFormId(), m_form.FirstTarget() + row, {});
    return 0;
}

intptr_t StartRowEditor::OnGridBeginEdit(int column, int row)
{
    CGridList& g = m_form.Grid();
    BV_LOG(m_log, 10, "Start edit %d EditMode=%d", row, g.m_editMode);
    std::string refusal;
    if (!m_form.EditableHere(refusal)) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        m_form.ShowStatus(refusal);
        return 1;
    }
    if (m_pendingRow != 0 && m_pendingRow != row + 1)
        SaveEntry();
    const int target = m_form.FirstTarget() + row;
    // Moving from cell to cell of one row keeps what the buffer holds.
    if (!(g.m_editMode != 0 && target == m_editedTarget)) {
        m_row = m_form.Store().LoadRow(m_form.PlaceOf(target), m_defaultClub);
        m_edit = m_row.loaded;
        m_editedTarget = target;
    }
    if (m_form.GetFormId() > 0 && column >= kFirstEntryColumn && column <= kLastEntryColumn)
        PrepareColumn(column);
    else
        BV_LOG(m_log, 90, "Edit: R=%d C=%d", row, column);
    return 0;
}

void StartRowEditor::PrepareColumn(int column)
{
    CGridColumn& def = *m_form.Grid().Column(column);
    const bool text = def.Kind() == GRID_TEXT;
    auto startText = [&](const std::string& value) {
        if (text && !def.m_texts.empty())
            def.m_texts[0] = value;
    };
    switch (column) {
    case kColStartNr: {
        const std::vector<int32_t>& numbers = m_form.StartNumbers();
        const auto at = std::find(numbers.begin(), numbers.end(), m_edit.startNr);
        def.m_currentChoice =
            static_cast<int16_t>(at == numbers.end() ? -1 : def.FindCode(static_cast<int>(at - numbers.begin())));
        break;
    }
    case kColClub:
        if (m_edit.club == 0)
            m_edit.club = m_defaultClub;
        def.m_currentChoice = static_cast<int16_t>(def.FindCode(m_edit.club));
        break;
    case kColClass: def.m_currentChoice = static_cast<int16_t>(m_edit.classNr > 0 ? def.FindCode(m_edit.classNr) : -1); break;
    case kColBib:
        m_form.FillBibChoices();
        if (!def.m_texts.empty())
            def.m_texts[0] = m_edit.bib;
        def.m_freeTextValue = m_edit.bib;
        break;
    case kColName:
        m_form.FillNameChoices();
        def.m_freeTextValue = m_edit.name;
        startText(m_edit.name);
        break;
    case kColCategory:
        for (size_t i = 0; i < def.m_checks.size() && !text; ++i)
            def.m_checks[i] = !def.m_texts[i].empty() && m_edit.category.find(def.m_texts[i].view()) != std::string::npos;
        startText(m_edit.category);
        break;
    case kColRemarks:
        for (size_t i = 0; i < def.m_checks.size() && !text; ++i)
            def.m_checks[i] = def.m_codes[i] >= 1 && def.m_codes[i] <= 32 && (m_edit.remarkBits & (1u << (def.m_codes[i] - 1)));
        startText(m_edit.remarks);
        break;
    case kColPaid: startText(m_edit.paid); break;
    case kColStartScore: startText(m_edit.startScore); break;
    default: break;
    }
}

// A person chosen from the register brings its name, club and class.
void StartRowEditor::TakePerson(int recordNumber)
{
    PersonRecord p{};
    if (recordNumber <= 0 || m_form.Persons().File().ReadRec(recordNumber, &p) != 0)
        return;
    m_edit.name = FieldText(p.name, sizeof p.name);
    m_edit.club = p.club;
    const std::string className = FieldText(p.className, sizeof p.className);
    m_edit.classNr = 0;
    CBVConfig& c = m_form.Host().Competition().Comp();
    for (int i = 1; i <= IndexCount(::ReadItem(c, CompItems::kClassCount)) && !className.empty(); ++i)
        if (::ReadItem(c, CompItems::ClassName(i)) == className) {
            m_edit.classNr = i;
            break;
        }
}

void StartRowEditor::TakeShooter(int32_t startNr)
{
    // What the row typed so far stays; the shooter's cells are his record's.
    m_row.edited = m_edit;
    ShooterRecord shooter{};
    m_form.Store().ReadShooter(startNr, shooter);
    m_row.Pick(shooter);
    m_edit = m_row.edited;
}

bool StartRowEditor::TakeTypedNumber(const std::string& typed)
{
    CCompetition& comp = m_form.Host().Competition();
    CDataShooter& shooters = comp.Shooters();
    const bool digits = !typed.empty() && typed.size() <= 9 && typed.find_first_not_of("0123456789") == std::string::npos;
    const int32_t n = digits ? static_cast<int32_t>(std::stol(typed)) : 0;
    if (shooters.IsOpen())
        shooters.File().CacheVerify(0);
    const std::string name = n != 0 ? shooters.GetName(n) : std::string();
    const int classNr = name.empty() ? 0 : shooters.GetClass(n);
    // Another office may have entered him since the list was made.
    if (!name.empty() && classNr > 0 && m_form.Grid().Column(kColClass)->FindCode(classNr) >= 0) {
        TakeShooter(n);
        return true;
    }
    const std::string className = classNr > 0 ? comp.GetClassName(classNr) : std::string();
    BV_LOG(m_log, 20, "Startnr %s not here", typed.c_str());
    platform::MessageBox(TextStartNumberNotHere(digits ? std::to_string(n) : typed, name, className), {},
                         platform::MessageIcon::Exclamation);
    return false;
}

void StartRowEditor::OnGridEndEdit(const GridEditRecord& r)
{
    CGridList& g = m_form.Grid();
    if (r.row < 0)
        return;
    BV_LOG(m_log, 10, "Form.Change Lane=%d EditMode=%d", r.row, g.m_editMode);
    if (m_pendingRow != 0 && m_pendingRow != r.row + 1)
        SaveEntry();
    const bool wasPending = m_pendingRow == r.row + 1;
    m_editedTarget = m_form.FirstTarget() + r.row;
    m_pendingRow = r.row + 1;
    m_form.ClearStatus();
    // A choice cell reports -1 both for the user's Escape and for a cell
    // left without a choice (a click elsewhere, the focus taken): only
    // Escape cancels the row; the other leaves the cell as it was.
    const CGridEditorCore* ending = g.Editor();
    if (r.param == -1 && (ending == nullptr || ending->Cancelled())) {
        BV_LOG(m_log, 10, formlog::kCancelAsked);
        m_form.ShowStatus(EntryStatusText(EntryStatus::Cancelled));
        m_pendingRow = 0;
        return;
    }
    // Shift+Enter ends the row: once it is saved, the next row starts
    // where typing a row starts, so that row after row is typed the same way.
    const bool rowEnded = ending && ending->EndedByKey() && r.row + 1 < g.GetItemCount();
    const bool unchanged = r.param == -1;
    const std::string text = r.text ? std::string(r.text) : std::string();
    const CGridColumn* def = g.Column(r.column);
    const bool choice = def && def->Kind() == GRID_CHOICE;
    const bool hasChoices = choice && def->m_choiceCount > 0;
    // A free-text choice reports the list position of the choice, not its code.
    auto chosenCode = [&]() -> int {
        return choice && r.param > 0 && r.param < static_cast<intptr_t>(def->m_codes.size())
                   ? def->m_codes[static_cast<size_t>(r.param)]
                   : 0;
    };
    // A start number no choice has: the shooter, when the list is older
    // than the file, or else a word why the row cannot take it; the row
    // keeps what it had, and is not stored for this cell alone.
    if (m_form.GetFormId() > 0 && r.column == kColStartNr && r.param == GRID_NOT_IN_LIST) {
        if (!TakeTypedNumber(text))
            m_pendingRow = wasPending ? r.row + 1 : 0;
    } else if (m_form.GetFormId() > 0 && !unchanged) {
        switch (r.column) {
        case kColStartNr: {
            const std::vector<int32_t>& numbers = m_form.StartNumbers();
            const int32_t n = r.param >= 0 && r.param < static_cast<intptr_t>(numbers.size())
                                  ? numbers[static_cast<size_t>(r.param)]
                                  : 0;
            TakeShooter(n);
            break;
        }
        case kColBib:
            m_edit.bib = Trimmed(text, kNameChars);
            TakePerson(chosenCode());
            break;
        case kColName:
            m_edit.name = Trimmed(text, kNameChars);
            CTextUtil::CapitalizeWords(m_edit.name);
            TakePerson(chosenCode());
            break;
        case kColClub: m_edit.club = r.param == -2 ? 0 : static_cast<int>(r.param); break;
        case kColClass: m_edit.classNr = r.param == -2 ? 0 : static_cast<int>(r.param); break;
        case kColCategory: m_edit.category = r.param == -2 || !hasChoices ? std::string() : Trimmed(text, 10); break;
        case kColPaid: m_edit.paid = text; break;
        case kColStartScore: m_edit.startScore = text; break;
        case kColRemarks:
            m_edit.remarks = r.param == -2 || !hasChoices ? std::string() : Trimmed(text, 32);
            m_edit.remarkBits = 0;
            for (size_t i = 0; hasChoices && r.param != -2 && i < def->m_checks.size(); ++i)
                if (def->m_checks[i] && def->m_codes[i] >= 1 && def->m_codes[i] <= 32)
                    m_edit.remarkBits |= 1u << (def->m_codes[i] - 1);
            break;
        default: BV_LOG(m_log, 90, "R=%d C=%d T=%s V=%d", r.row, r.column, text.c_str(), static_cast<int>(r.param));
        }
    }
    if (m_pendingRow != 0 && g.m_editMode == 0) {
        g.m_editMode = 1;
        SaveEntry();
        g.m_editMode = 0;
    }
    if (rowEnded)
        m_form.StartRow(r.row + 1);
}

// Another computer saved the target while the row was being typed: the
// user says whose row stays, or whose values of the cells both changed.
bool StartRowEditor::WriteOver(const SavedElsewhere& saved)
{
    std::string text;
    if (saved.columns.empty()) {
        text = TextSavedElsewhere(m_editedTarget, saved.now.name);
    } else {
        // Each cell as the grid would show what the other computer saved.
        EntryRowValues now;
        now.startNr = saved.now.startNr;
        now.bib = saved.now.bib;
        now.name = saved.now.name;
        ClubRecord club{};
        if (saved.now.club != 0 && m_form.Host().Clubs().Get(&club, saved.now.club, CDataClub::kClubByKey) == 0)
            now.clubName = FieldText(club.name, sizeof club.name);
        if (saved.now.classNr > 0)
            now.className = m_form.Host().Competition().GetClassName(saved.now.classNr);
        now.category = saved.now.category;
        now.paid = CTextUtil::ParseScaled(saved.now.paid, 2);
        now.startScore = CTextUtil::ParseScaled(saved.now.startScore, 1);
        std::vector<std::pair<std::string, std::string>> cells;
        for (int column : saved.columns) {
            const std::string shown = EntryCellText(now, column);
            cells.emplace_back(ResString(kEntryColumns[static_cast<size_t>(column)].captionId),
                               shown.empty() ? "(tom)" : shown);
        }
        text = TextSavedElsewhere(m_editedTarget, cells);
    }
    return AskWriteOver(text);
}

void StartRowEditor::SaveEntry()
{
    m_pendingRow = 0;
    m_form.Status().Shown();
    m_form.ClearStatus();
    if (m_editedTarget < 0)
        return;
    // Enter keeps the person on the number: a new number (a second record
    // of someone) is made only by a press of "Ny".
    auto ask = [this] {
        platform::CurrentPrompter().Beep(platform::BeepKind::Default);
        CDlgChoice box(&m_form);
        box.m_focusAnswer = IDS_BUTTON_CHANGE;
        return box.Ask(0, IDS_ASK_CHANGE_SHOOTER, IDS_BUTTON_NEW, IDS_BUTTON_CHANGE, IDS_BUTTON_CANCEL);
    };
    // The shooter is in the event at another place already: entered a
    // second time only on a Yes; Enter keeps him where he is.
    auto again = [this](int32_t startNr, const CEntryStore::EnteredAt& there) {
        return platform::MessageBox(TextAskEnterAgain(startNr, m_edit.name, there.relayNumber, there.target), {},
                                    platform::MessageIcon::Question, platform::MessageButtons::YesNo,
                                    1) == platform::IDYES;
    };
    auto overwrite = [this](const SavedElsewhere& saved) { return WriteOver(saved); };
    // The row tells its own refusals, with what of it was stored.
    std::vector<platform::WriteRefusal> refused;
    EntrySaveResult result;
    {
        platform::WriteRefusalWatch watch;
        m_row.edited = m_edit;
        result = m_form.Store().Save(m_form.PlaceOf(m_editedTarget), m_row, ask, overwrite, again);
        refused = watch.Take();
    }
    const EntrySaveAction action = result.plan.action;
    if (result.noNumber) {
        m_form.ShowStatus(TextNoStartNumber());
        platform::MessageBox(TextNoStartNumber(refused), {}, platform::MessageIcon::Exclamation);
    } else if (result.writeFailed) {
        m_form.ShowStatus(TextEntryWriteFailed());
        platform::MessageBox(refused.empty()
                                 ? TextEntryWriteFailed(platform::ShownPath(result.failedFile), result.written)
                                 : TextEntryRefused(refused, result.written),
                             {}, platform::MessageIcon::Exclamation);
    } else if (!refused.empty()) {
        m_form.ShowStatus(TextEntryWriteFailed());
        platform::MessageBox(TextEntryStoredNotAll(refused), {}, platform::MessageIcon::Exclamation);
    } else if (result.plan.status != EntryStatus::None) {
        m_form.ShowStatus(EntryStatusText(result.plan.status));
    }
    if (result.written && action != EntrySaveAction::Remove)
        m_form.FillShooterChoices();
    if (result.written && (action == EntrySaveAction::TakeKnown || action == EntrySaveAction::New ||
                           action == EntrySaveAction::Change))
        m_defaultClub = m_edit.club;
    m_editedTarget = -1;
    if (action != EntrySaveAction::Nothing)
        m_form.Host().PostRefresh(m_form.GetFormId(), REFRESH_START);
    // What the other computer saved is shown in the row's place.
    if (result.keptOthers)
        m_form.OweReload();
    m_form.Grid().viewport()->update();
}

}  // namespace results
