// The entry list: for every club, its shooters' entries in all events, one
// definition per club in the order of the club names.
//
// The entries are first gathered into groups: group 0 holds a row per
// shooter (by start number), each event's group a row per shooter with the
// entry in that event (target 0 when none). Each event's block then shows
// the class and category of the entry in that event.
#include "results/lists/overview/EntryList.h"

#include "foundation/text/TextUtil.h"
#include "foundation/text/FieldText.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/base/ListBuild.h"
#include "results/registers/DataClub.h"

#include <algorithm>

namespace results {
namespace {

constexpr int kEntryColumnCount = 5;
// One line of five columns, in the order Make fills them: who, day, time, relay, target.
constexpr ColumnShape kEntryColumns[kEntryColumnCount] = {
    {20, kAlignLeft, 45}, {10, kAlignLeft, 17}, {4, kAlignLeft, 13}, {6, kAlignLeft, 12}, {6, kAlignLeft, 13},
};

}  // namespace

void EntryList::SetupPage(int d)
{
    // The order matters: margins, then the page header, then the footer, then the body, then the
    // body's single column line.
    m_list.ReadMargins();
    m_list.SetupHeader(d, 0);
    m_list.SetupFooter(d);
    m_list.SetupBody(kEntryColumnCount, d, m_request.fontSize);
    OneLineOfColumns(m_report.Def(d), kEntryColumns, kEntryColumnCount);
}

void EntryList::GatherGroups()
{
    CBVConfig& comp = m_comp.Comp();

    // Shooters with a name and a club, by start number.
    m_comp.Shooters().SortedNumbers(m_numbers);
    // remove_if keeps the order, so m_numbers stays sorted for CTextUtil::FindSorted below.
    m_numbers.erase(std::remove_if(m_numbers.begin(), m_numbers.end(),
                                       [&](uint32_t n) {
                                           return m_comp.Shooters().GetName(static_cast<int32_t>(n)).empty();
                                       }),
                        m_numbers.end());
    const size_t shooters = m_numbers.size();
    // In every group, row v belongs to the shooter with start number m_numbers[v], so groups line
    // up by index.
    m_groups.assign(1, EntryGroup());
    m_groups[0].rows.assign(shooters, EntryRow());

    const int events = EventCount(comp);
    for (int i = 1; i <= events; ++i) {
        const std::string eventName = ::ReadItem(comp, CompItems::EventName(i));
        CDataEvent* event = m_comp.GetEvent(i);
        if (eventName.empty() || !event)
            continue;
        // FindShooterRow reads the event from m_request, so it must be set before the relays are
        // searched.
        m_request.event = static_cast<uint16_t>(i);
        const int relays = ::ReadItem(comp, CompItems::EventRelays(i));
        const int first = ::ReadItem(comp, CompItems::EventFirstTarget(i));
        const int last = ::ReadItem(comp, CompItems::EventLastTarget(i));
        EntryGroup group;
        group.name = eventName;
        group.rows.assign(shooters, EntryRow());
        CBVConfig& settings = event->Settings();
        for (int r = 1; r <= relays; ++r) {
            const int number = ::ReadItem(settings, EventItems::RelayNumber(r));
            if (number == 0)
                continue;
            // A relay on a day without a date has no day to show (DayLabel
            // would give today's).
            const int day = ::ReadItem(settings, EventItems::RelayDay(r));
            const int date = ::ReadItem(settings, EventItems::DayDate(day));
            // A day whose date is 0 or below gives an empty day label.
            const std::string dayLabel = date > 0 ? event->DayLabel(date) : std::string();
            const std::string time = "Kl " + ::ReadItem(settings, EventItems::RelayTime(r));
            for (int t = first; t <= last; ++t) {
                const int k = m_list.FindShooterRow(m_request, r, t);
                if (k < 0)
                    continue;
                const ShooterRow& shooter = m_list.shooterRows[static_cast<size_t>(k)];
                // Shooters whose start number was dropped for having no name are skipped.
                const int v = CTextUtil::FindSorted(m_numbers, static_cast<uint32_t>(shooter.startNr));
                if (v < 0)
                    continue;
                EntryRow& entry = group.rows[static_cast<size_t>(v)];
                entry.relayNumber = static_cast<int16_t>(number);
                entry.target = static_cast<int16_t>(t);
                entry.text1 = dayLabel;
                entry.text2 = time;
                entry.text3 = shooter.className;
                entry.text4 = shooter.category;
                // The shooter's row carries the last entry found; the
                // event's rows carry their own class and category.
                EntryRow& person = m_groups[0].rows[static_cast<size_t>(v)];
                person.text1 = shooter.name;
                person.text2 = shooter.className;
                person.text3 = shooter.clubName;
                person.text4 = shooter.category;
                person.club = shooter.club;
            }
        }
        m_groups.push_back(std::move(group));
    }
}

void EntryList::Make()
{
    m_list.ClearRows();
    GatherGroups();
    // With no event that has a name and data, only group 0 exists. Nothing is listed, and the
    // report stays as ClearRows left it.
    if (m_groups.size() < 2)
        return;

    // The clubs, each once with the name of its first row, by name.
    const std::vector<EntryRow>& people = m_groups[0].rows;
    std::vector<CTextUtil::Text32> clubNames;
    std::vector<uint32_t> clubNumbers;
    // Rows with an empty club name are left out. A club number already taken is skipped too, so
    // each club keeps the name of its first row. The search is linear.
    for (const EntryRow& person : people) {
        if (person.text3.empty() ||
            std::find(clubNumbers.begin(), clubNumbers.end(), static_cast<uint32_t>(person.club)) != clubNumbers.end())
            continue;
        CTextUtil::Text32 name{};
        SetFieldText(name.data(), name.size(), person.text3);
        clubNames.push_back(name);
        clubNumbers.push_back(static_cast<uint32_t>(person.club));
    }
    // The names are sorted with their numbers carried along, keeping clubNames[k] and
    // clubNumbers[k] paired.
    CTextUtil::SortStrings(clubNames, clubNumbers, false);

    const bool html = m_request.file.html != 0;
    const bool rifle = m_comp.orgType == kOrgTypeRifle;
    int d = 0;
    for (size_t k = 0; k < clubNumbers.size(); ++k) {
        const int32_t club = static_cast<int32_t>(clubNumbers[k]);
        const std::string clubName = FieldText(clubNames[k].data(), clubNames[k].size());
        // a is the club's first row. The event loops start there, since no earlier row belongs to
        // this club.
        size_t a = 0;
        while (a < people.size() && people[a].club != club)
            ++a;
        // One definition per club, numbered from 1.
        ++d;
        m_report.aListDef.resize(static_cast<size_t>(d));
        m_report.Def(d).footerRule = true;
        SetupPage(d);
        // In HTML the club is not put into the page title.
        std::string title2 = html ? std::string() : rifle ? clubName + " sk.l." : clubName;
        m_list.BuildPageHeader(ResString(IDS_ENTRY_LIST), title2, d, 0);

        m_report.AddRow(Cells(kEntryColumnCount), d);
        // Each definition opens with a blank row and the indented club name. Three address rows
        // follow, blank in HTML or when the club is not in the register, then two blank rows.
        m_report.AddRow(Cells(kEntryColumnCount, {"     " + clubName + (rifle ? " sk.l." : "")}), d);
        ClubRecord record;
        // record is read only when Get succeeded.
        const bool address = !html && m_list.Clubs().Get(&record, club, CDataClub::kClubByKey) == 0;
        for (const auto& line : {std::string(address ? FieldText(record.address1, sizeof record.address1) : ""),
                                 std::string(address ? FieldText(record.address2, sizeof record.address2) : ""),
                                 std::string(address ? FieldText(record.address3, sizeof record.address3) : "")})
            m_report.AddRow(Cells(kEntryColumnCount, {address ? "     " + line : std::string()}), d);
        m_report.AddRow(Cells(kEntryColumnCount), d);
        m_report.AddRow(Cells(kEntryColumnCount), d);

        int total = 0;
        for (size_t g = 1; g < m_groups.size(); ++g) {
            const EntryGroup& group = m_groups[g];
            int count = 0;
            for (size_t v = a; v < people.size(); ++v) {
                const EntryRow& entry = group.rows[v];
                if (people[v].club != club || entry.target == 0)
                    continue;
                // An event's heading, a blank row and then its name, comes before that event's
                // first entry of this club.
                if (count == 0) {
                    m_report.AddRow(Cells(kEntryColumnCount), d);
                    m_report.AddRow(Cells(kEntryColumnCount, {group.name}), d);
                }
                ++count;
                // Gives "Name (Class)", or "Name (Class - Category)" when the entry has a
                // category.
                std::string who = entry.text4.empty()
                                      ? Format("%s (%s)", people[v].text1.c_str(), entry.text3.c_str())
                                      : Format("%s (%s - %s)", people[v].text1.c_str(), entry.text3.c_str(),
                                               entry.text4.c_str());
                m_report.AddRow(Cells(kEntryColumnCount, {who, entry.text1, entry.text2,
                                        Format("%s %2d", ResString(IDS_RELAY_WORD).c_str(), entry.relayNumber),
                                        Format("%s %2d", ResString(IDS_TARGET_WORD).c_str(), entry.target)}),
                       d);
            }
            // The count line appears only for events with entries. total adds up every event's
            // count for the club.
            if (count > 0)
                m_report.AddRow(Cells(kEntryColumnCount, {Format("Antall = %d", count)}), d);
            total += count;
        }
        m_report.AddRow(Cells(kEntryColumnCount), d);
        m_report.AddRow(Cells(kEntryColumnCount, {Format("Totalt = %d", total)}), d);
    }
    // ListComplete gets the last definition's number, and only when at least one club was listed.
    if (d > 0)
        m_report.ListComplete(d);
}

}  // namespace results
