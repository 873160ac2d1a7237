/*
 * Opens one competition's cards in a range folder and fills printed cards from them. Open checks
 * the folder and then opens the competition data, the range config and the programs; Read and
 * every later call need it to have succeeded. Read fetches a card with its name and shots, Keys
 * keeps the print keys whose cards read, and FillCards fills one PrintCard per key through
 * CardFill. m_fault keeps the first fault text found.
 */
#include "remote/print/RangeCards.h"

#include "foundation/comp/FileFaults.h"

#include "foundation/settings/CompSettings.h"
#include "foundation/text/FieldText.h"
#include "platform/files/FileSystem.h"

bool RangeCards::Open(const std::string& folder, int comp, const std::string& decimalSign)
{
    m_folder = WithBackslash(folder);
    // m_folder is set even when this returns false.
    if (comp <= 0 || !platform::NameExists(CompSettings::FileOf(m_folder, comp)))
        return false;
    // A fault in the folder stops the open before any file is opened.
    m_fault = RangeFolderFault(m_folder, comp);
    if (!m_fault.empty())
        return false;
    m_data.SetBasePath(m_folder);
    m_data.decimalSeparator = decimalSign;
    m_data.Open(comp, 0);
    m_range.Open(m_folder + "BVLeder.BVC", 0);
    m_programs.SetBasePath(m_folder);
    m_programs.OpenFiles();
    // The program is set on the store and on the data only after their files are open.
    m_programs.SetCurrentProgram(Program());
    m_data.SetCurrentProgram(Program());
    // Success depends only on the card file being open.
    return m_data.CardFile().IsOpen();
}

bool RangeCards::Read(int relay, int lane, Card& out)
{
    // Card, name and shots are cleared first, so a failed read leaves them empty.
    CDataComp::ClearCard(out.card);
    CDataComp::ClearName(out.name);
    CDataComp::ClearShots(out.shots);
    out.card.relay = static_cast<decltype(out.card.relay)>(relay);
    // A start number's card is kept under lane 0; the look-up wants a lane.
    out.card.lane = static_cast<decltype(out.card.lane)>(lane == 0 ? 1 : lane);
    if (m_data.GetCard(out.card, 0) < 0)
        return false;
    // named is true only when the card has a name record and that record reads.
    out.named = out.card.nameRec != 0 && m_data.ReadName(out.card, out.name) == 0;
    if (out.card.shotRec != 0 && m_data.ShotFile().ReadRecDirect(out.card.shotRec, &out.shots) != 0) {
        // Only the first fault is kept; later ones do not overwrite it.
        if (m_fault.empty())
            m_fault = CompSettings::FolderOf(m_folder, m_data.GetComp()) + "\\Shot.BVD: " +
                      FaultText(FaultKind::ShotsCut, {relay, lane, static_cast<int>(out.card.shotRec)});
        // A card whose shots do not read counts as unreadable, so Keys and FillCards leave it out.
        return false;
    }
    return true;
}

std::vector<std::pair<int, int>> RangeCards::Keys(const PrintOptions& options)
{
    // Each card is read here to test it, and FillCards reads it again to fill it.
    PrintOptions o = options.Clamped();
    std::vector<std::pair<int, int>> found;
    Card card;
    for (auto key : PrintKeys(StartNumbers(), o.firstRelay, o.lastRelay, o.firstLane, o.lastLane))
        if (Read(key.first, key.second, card))
            found.push_back(key);
    return found;
}

CardFill::Options RangeCards::FillOptions(const PrintOptions& options)
{
    CardFill::Options o;
    o.names = options.names;
    // A list of the cards shows the match only.
    o.practice = options.kind == PrintOptions::kList ? false : options.practice;
    o.trueSize = options.oneToOne;
    o.equipment = Equipment();
    o.program = Program();
    CBVConfig& comp = m_data.CompConfig();
    // The start score counts only when the option is on and the competition's start score setting
    // is non-zero.
    o.startScore = options.startSum && ReadItem(comp, CompSettings::kStartScore) != 0;
    o.actualDistance = comp.ReadInt(2, 1, 5, 0);
    o.simulatedDistance = comp.ReadInt(2, 1, 6, 0);
    return o;
}

void RangeCards::FillFront(const SecondCompetition& second, const PrintOptions& options, int startNumber,
                           PrintCard& out)
{
    RangeCards front;
    // The card is left unchanged unless the second competition is named, opens, and uses start
    // numbers.
    if (!second.Named() || !front.Open(second.folder, second.comp) || !front.StartNumbers())
        return;
    Card card;
    // The front card is looked up by start number with lane 0; a card without shots adds nothing.
    if (!front.Read(startNumber, 0, card) || card.card.shotRec == 0)
        return;
    CardFill::Options o = FillOptions(options);
    // The front series are named and counted by the printed range's
    // programs under the second competition's program number.
    o.program = front.Program();
    o.equipment = front.Equipment();
    // Practice is taken straight from the options here, even for a list, unlike FillOptions.
    o.practice = options.practice;
    o.storedOrder = true;
    o.slotLimit = 10;
    bool cut = false;
    // The printed range's own programs and types are used, with the front competition's program
    // number.
    CardFill::FillSeries(card.card, card.shots, m_programs, m_types, o, out, &cut);
    if (cut)
        BV_LOG(m_log, 50, "Card %d: second competition fills the card, shots left out", startNumber);
}

std::vector<std::pair<int, int>> RangeCards::FillCards(const PrintOptions& options, const SecondCompetition& second,
                                                       const std::function<PrintCard*()>& add)
{
    std::vector<std::pair<int, int>> filled;
    CardFill::Options o = FillOptions(options);
    for (auto key : Keys(options)) {
        Card card;
        if (!Read(key.first, key.second, card))
            continue;
        // A null from add stops the print; the keys filled so far are returned.
        PrintCard* out = add();
        if (out == nullptr)
            break;
        // The header and start score first, then the front series, then the card's own.
        ShotListRecord none;
        // An empty shot list lets Fill write the header and start score without any series.
        CDataComp::ClearShots(none);
        CardFill::Fill(card.card, card.named ? &card.name : nullptr, none, m_programs, m_types, o, *out);
        out->SetComment(FieldText(card.shots.comment, sizeof card.shots.comment));
        // Front series exist only for start numbers, where the key's relay is the start number.
        if (StartNumbers())
            FillFront(second, options, key.first, *out);
        bool cut = false;
        CardFill::FillSeries(card.card, card.shots, m_programs, m_types, o, *out, &cut);
        if (cut)
            BV_LOG(m_log, 50, "Card %d/%d: more shots than the card holds, shots left out", key.first, key.second);
        // Only cards actually filled are listed, so skipped keys are missing from the result.
        filled.push_back(key);
    }
    return filled;
}
