#include "results/screens/entries/EntryStore.h"

#include "foundation/files/BVLog.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "results/changes/WebMarks.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/registers/DataPerson.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace results {

CEntryStore::CEntryStore(CCompetition& comp, CDataPerson& persons, CBVLog& log)
    : m_comp(comp), m_persons(persons), m_log(log)
{
}

CDataEvent* CEntryStore::Event(const EntryPlace& at) { return m_comp.GetEvent(at.event); }

namespace {

EntrySaveFacts FactsOf(const EntryBuffer& edited, const EntryBuffer& loaded, int32_t known)
{
    return {.newStart = edited.startNr,
            .oldStart = loaded.startNr,
            .name = edited.name,
            .loadedName = loaded.name,
            .club = edited.club,
            .loadedClub = loaded.club,
            .classNr = edited.classNr,
            .known = known};
}

std::string EntriesFile(const CCompetition& comp, int event)
{
    return comp.Folder() + "Reg" + std::to_string(event) + ".bvd";
}

// The shooter file held locked across a save, from before its first write
// until the entry is written: what the save writes into it is kept first,
// so that when the entry cannot be written the file is put back as a
// reader would find it had the row never been typed, the records the save
// added gone (no other program's record comes after them meanwhile).
class HeldShooters {
public:
    explicit HeldShooters(CDataShooter& shooters) : m_shooters(shooters), m_file(shooters.File())
    {
        m_own = shooters.IsOpen() && !m_file.IsLocked();
        m_held = shooters.IsOpen() && m_file.CheckOpen() == 0;
        if (m_held && m_file.Lock() != 0) {
            m_file.CheckClose(0);
            m_held = false;
        }
        if (m_held) {
            m_file.CacheVerify(0);
            m_count = m_file.GetRecCount();
        }
    }
    ~HeldShooters() { Release(); }
    HeldShooters(const HeldShooters&) = delete;
    HeldShooters& operator=(const HeldShooters&) = delete;

    bool Held() const { return m_held; }
    // Before the shooter with that number is written.
    void Keep(int32_t startNr)
    {
        ShooterRecord r{};
        r.startNr = startNr;
        if (m_file.ReadRecKey(&r) == 0)
            m_kept.push_back(r);
    }
    void Release()
    {
        if (m_held)
            m_file.CheckClose(0);
        m_held = false;
    }
    // Whether the file holds what it held again. Under a hold of its own
    // nothing the save wrote has reached the file: it is dropped, and the
    // file is not written at all.
    bool PutBack()
    {
        if (m_own && m_held) {
            m_shooters.Abandon();
            m_held = false;
            return true;
        }
        bool back = true;
        for (auto r = m_kept.rbegin(); r != m_kept.rend(); ++r)
            back = m_file.WriteRecKey(&*r) == 0 && back;
        if (m_file.GetRecCount() > m_count)
            back = m_file.CutTo(m_count) == 0 && back;
        return back;
    }

private:
    CDataShooter& m_shooters;
    CBVFileEx& m_file;
    bool m_own = false;  // no outer bracket held the file's lock before
    bool m_held = false;
    int m_count = 0;
    std::vector<ShooterRecord> m_kept;
};

// The entries file and WEB.bvc held together for one entry and its marks,
// locked in the order every writer of both takes them (the entries first,
// as the import's batch does), so that the two reach the disk as one: the
// marks first, and the entry only once they are stored. An entry on the
// disk without its marks would never have its pages made again; marks
// without the entry would only have them made once more, and are taken
// back all the same. Inside a batch that already holds either file (the
// import's), the batch's order and its one commit stand.
class EntryWithMarks {
public:
    EntryWithMarks(CBVFileEx& entries, CBVConfig& web) : m_entries(entries), m_web(web)
    {
        if (entries.IsLocked() || web.File().IsLocked() || entries.CheckOpen() != 0)
            return;
        if (entries.Lock() != 0) {
            entries.CheckClose(0);
            return;
        }
        if (web.IsOpen() && web.Lock() != 0) {
            // Another program holds WEB.bvc past every wait: the entry waits
            // for it too, and is not stored (the wait is noted as a refusal).
            entries.CheckClose(0);
            m_lockRefused = true;
            return;
        }
        m_held = true;
    }
    ~EntryWithMarks()
    {
        if (m_held)
            Commit(false);
    }
    EntryWithMarks(const EntryWithMarks&) = delete;
    EntryWithMarks& operator=(const EntryWithMarks&) = delete;

    // WEB.bvc could not be had: nothing is to be written.
    bool Refused() const { return m_lockRefused; }

    // A mark as it was before the entry's marks are written.
    void Remember(const ConfigIntItem& item)
    {
        if (CBVConfig::MakeKey(item.section, item.index, item.key) != 0)
            m_marks.emplace_back(item, ::ReadItem(m_web, item));
    }
    // Ends the hold: true when the entry and its marks were both written
    // and stored, false when neither is.
    bool Commit(bool written)
    {
        if (m_lockRefused)
            return false;
        if (!m_held)
            return written;
        m_held = false;
        const bool marks = m_web.IsOpen();
        if (!written) {
            if (marks)
                m_web.File().Abandon();
            m_entries.Abandon();
            return false;
        }
        if (marks && m_web.Unlock() != 0) {
            m_entries.Abandon();
            return false;
        }
        if (m_entries.CheckClose(0) != 0) {
            for (const auto& [item, was] : m_marks)
                if (::ReadItem(m_web, item) != was)
                    ::WriteItem(m_web, item, was);
            return false;
        }
        return true;
    }

private:
    CBVFileEx& m_entries;
    CBVConfig& m_web;
    bool m_held = false;
    bool m_lockRefused = false;
    std::vector<std::pair<ConfigIntItem, int>> m_marks;
};

}  // namespace

bool SameEntry(const EntryBuffer& a, const EntryBuffer& b)
{
    if (a.startNr != b.startNr)
        return false;
    if (a.startNr != 0 && (a.bib != b.bib || a.name != b.name || a.club != b.club))
        return false;
    // A place without an entry and one whose entry was emptied show the same.
    return std::max(a.classNr, 0) == std::max(b.classNr, 0) && a.category == b.category && a.paid == b.paid &&
           a.startScore == b.startScore;
}

EntryBuffer TypedOver(const EntryBuffer& edited, const EntryBuffer& loaded, const EntryBuffer& now)
{
    EntryBuffer row = now;
    auto take = [](auto& field, const auto& typed, const auto& wasLoaded) {
        if (!(typed == wasLoaded))
            field = typed;
    };
    // The shooter: field by field while the place still holds the number
    // loaded; a shooter the user typed over a place that another shooter
    // took meanwhile is the user's whole, and never renames that one.
    const bool shooterTyped = edited.startNr != loaded.startNr || edited.bib != loaded.bib ||
                              edited.name != loaded.name || edited.club != loaded.club;
    if (shooterTyped && now.startNr != loaded.startNr) {
        row.startNr = edited.startNr;
        row.bib = edited.bib;
        row.name = edited.name;
        row.club = edited.club;
    } else {
        take(row.startNr, edited.startNr, loaded.startNr);
        take(row.bib, edited.bib, loaded.bib);
        take(row.name, edited.name, loaded.name);
        take(row.club, edited.club, loaded.club);
    }
    if (std::max(edited.classNr, 0) != std::max(loaded.classNr, 0))
        row.classNr = edited.classNr;
    take(row.category, edited.category, loaded.category);
    if (CTextUtil::ParseScaled(edited.paid, 2) != CTextUtil::ParseScaled(loaded.paid, 2))
        row.paid = edited.paid;
    if (CTextUtil::ParseScaled(edited.startScore, 1) != CTextUtil::ParseScaled(loaded.startScore, 1))
        row.startScore = edited.startScore;
    if (edited.remarkBits != loaded.remarkBits) {
        row.remarkBits = edited.remarkBits;
        row.remarks = edited.remarks;
    }
    return row;
}

EntryBuffer CEntryStore::Load(const EntryPlace& at, int defaultClub)
{
    // Past the caches: another computer's write is seen at once (and the
    // refresh still sees it as a change).
    CDataEvent* event = Event(at);
    if (event && event->Entries().IsOpen())
        event->Entries().File().CacheVerify(0);
    if (m_comp.Shooters().IsOpen())
        m_comp.Shooters().File().CacheVerify(0);
    EntryBuffer buffer;
    RegRecord entry{};
    if (event && event->Entries().Read(at.relay, at.target, entry)) {
        CDataShooter& shooters = m_comp.Shooters();
        buffer.startNr = entry.startNr;
        buffer.bib = shooters.GetBibNr(entry.startNr);
        buffer.name = shooters.GetName(entry.startNr);
        buffer.club = shooters.GetClub(entry.startNr);
        buffer.classNr = entry.classNr;
        buffer.category = FieldText(entry.category, sizeof entry.category);
        buffer.paid = ScaledText(entry.paid, 2);
        buffer.startScore = ScaledText(entry.startScore, 1);
        buffer.remarkBits = static_cast<uint32_t>(entry.state);
        buffer.remarks = RemarkLetters(m_comp.Comp(), buffer.remarkBits);
    } else {
        buffer.club = defaultClub;
        buffer.paid = "0.00";
        buffer.startScore = "0.0";
    }
    return buffer;
}

bool CEntryStore::WriteEntry(const EntryPlace& at, const std::function<void(RegRecord&)>& fill)
{
    CDataEvent* event = Event(at);
    if (!event)
        return false;
    CBVConfig& web = m_comp.Web();
    const int relayNumber = ::ReadItem(event->Settings(), EventItems::RelayNumber(at.relay));
    // A WEB.bvc the user may not write refuses the entry before anything
    // of it is written.
    if (web.IsOpen() && !MayWriteSettings(web)) {
        BV_LOG(m_log, 80, "Save failed: %s cannot be written", web.Path().c_str());
        return false;
    }
    EntryWithMarks hold(event->Entries().File(), web);
    int32_t startNr = 0;
    bool written = !hold.Refused() && event->Entries().Update(at.relay, at.target, [&](RegRecord& entry, bool) {
        fill(entry);
        entry.changed = 1;
        startNr = entry.startNr;
        return true;
    });
    if (written && web.IsOpen()) {
        hold.Remember(WebItems::EventDirty(at.event));
        hold.Remember(WebItems::RelayChanged(at.event, relayNumber));
        written = MarkOwnerPages(web, at.event) == 0 && MarkRelayPages(web, at.event, relayNumber) == 0;
    }
    written = hold.Commit(written);
    if (!written) {
        BV_LOG(m_log, 80, "Save failed %d", startNr);
        return false;
    }
    m_comp.WebFlags().Set(at.event, relayNumber);
    return true;
}

int CEntryStore::FindAnyEntry(const EntryPlace& at, int32_t startNr)
{
    auto other = [&](int e) {
        CDataEvent* event = m_comp.GetEvent(e);
        int relay = at.relay;
        int target = at.target;
        return event && event->FindOtherEntry(startNr, relay, target) != 0;
    };
    if (other(at.event))
        return at.event;
    for (int e = 1; e <= EventCount(m_comp.Comp()); ++e)
        if (other(e))
            return e;
    return 0;
}

PersonRecord CEntryStore::PersonOf(const EntryBuffer& edited)
{
    PersonRecord p{};
    p.org = static_cast<uint8_t>(m_comp.orgType);
    p.club = static_cast<int16_t>(edited.club);
    SetFieldText(p.name, sizeof p.name, edited.name);
    if (edited.classNr > 0)
        SetFieldText(p.className, sizeof p.className, m_comp.GetClassName(edited.classNr).substr(0, 10));
    SetFieldText(p.bib, sizeof p.bib, edited.bib);
    return p;
}

void CEntryStore::SavePerson(int place, const PersonRecord& person)
{
    const std::string name = FieldText(person.name, sizeof person.name);
    if (name.empty() || person.club == 0)
        return;
    const int found = m_persons.Find(name, person.club);
    if (found != 0) {
        // Same name and club: the name order stands, and re-sorting a large
        // register would cost most of the save.
        m_persons.Rewrite(found, person);
        return;
    }
    if (place != 0) {
        m_persons.Rewrite(place, person);
    } else {
        PersonRecord dated = person;
        CDataPerson::StampDate(dated);
        m_persons.Put(dated);
    }
    m_persons.Load(static_cast<uint8_t>(m_comp.orgType), 1);
}

void CEntryStore::PutShooter(int32_t startNr, const EntryBuffer& edited)
{
    m_comp.Shooters().Put(startNr, edited.bib, edited.name, edited.club, std::max(edited.classNr, 0),
                          edited.category.substr(0, 10));
}

bool CEntryStore::WriteEdited(const EntryPlace& at, int32_t startNr, const EntryBuffer& edited,
                              const EntryBuffer& loaded)
{
    return WriteEntry(at, [&](RegRecord& entry) {
        entry.startNr = startNr;
        entry.classNr = static_cast<uint8_t>(std::clamp(edited.classNr, 0, 255));
        SetFieldText(entry.category, sizeof entry.category, edited.category);
        entry.paid = CTextUtil::ParseScaled(edited.paid, 2);
        entry.startScore = CTextUtil::ParseScaled(edited.startScore, 1);
        entry.state = static_cast<int32_t>(MergeRemarkBits(static_cast<uint32_t>(entry.state), loaded.remarkBits,
                                                           edited.remarkBits));
        // The comment is the import's and the paste's: a save keeps it.
    });
}

void CEntryStore::LetGo(const EntryPlace& at, int32_t startNr, bool record)
{
    if (startNr == 0)
        return;
    if (CDataEvent* event = Event(at)) {
        int relay = at.relay;
        int target = at.target;
        if (event->FindOtherEntry(startNr, relay, target) == 0)
            event->Ranks().ClearShooter(startNr);
    }
    if (record && FindAnyEntry(at, startNr) == 0) {
        m_comp.Shooters().Put(startNr, "", "", 0, 0, "");
        BV_LOG(m_log, 20, "Startnr deleted %d", startNr);
    }
}

EntrySaveResult CEntryStore::Save(const EntryPlace& at, const EntryBuffer& edited, const EntryBuffer& loaded,
                                  const std::function<int()>& ask,
                                  const std::function<bool(const EntryBuffer& saved)>& overwrite,
                                  const std::function<bool(int32_t startNr, const EnteredAt& there)>& again)
{
    BV_LOG(m_log, 20, "Save lane %d", at.target);
    // A row left as it was loaded, or an empty place left empty, writes
    // nothing whatever happened to the place meanwhile.
    const EntrySavePlan first = PlanEntrySave(FactsOf(edited, loaded, 0));
    if (first.action == EntrySaveAction::Nothing)
        return {.plan = first};
    const EntryBuffer now = Load(at, loaded.club);
    if (SameEntry(now, loaded))
        return SaveOver(at, edited, loaded, ask, again);
    BV_LOG(m_log, 50, "Target %d saved elsewhere since it was loaded (%d)", at.target, now.startNr);
    if (!overwrite || !overwrite(now)) {
        BV_LOG(m_log, 20, "Avbrutt %d", edited.startNr);
        return {.plan = {.action = EntrySaveAction::Cancel, .status = EntryStatus::Cancelled}, .keptOthers = true};
    }
    // Saved over what is there now: that is what the row replaces, and only
    // with what this user typed.
    return SaveOver(at, TypedOver(edited, loaded, now), now, ask, again);
}

bool CEntryStore::EnteredElsewhere(const EntryPlace& at, int32_t startNr, EnteredAt& there)
{
    CDataEvent* event = Event(at);
    int relay = at.relay;
    int target = at.target;
    if (!event || startNr == 0 || event->FindOtherEntry(startNr, relay, target) == 0)
        return false;
    there.relayNumber = ::ReadItem(event->Settings(), EventItems::RelayNumber(relay));
    there.target = target;
    return true;
}

EntrySaveResult CEntryStore::SaveOver(const EntryPlace& at, const EntryBuffer& edited, const EntryBuffer& loaded,
                                      const std::function<int()>& ask,
                                      const std::function<bool(int32_t startNr, const EnteredAt& there)>& again)
{
    using A = EntrySaveAction;
    EntrySaveResult result;
    CDataShooter& records = m_comp.Shooters();
    EntrySaveFacts facts =
        FactsOf(edited, loaded, edited.name.empty() || edited.club == 0 ? 0 : records.FindByName(edited.name, edited.club));
    facts.numberHolds = edited.startNr != 0 && !edited.name.empty() && records.GetName(edited.startNr) == edited.name &&
                        records.GetClub(edited.startNr) == edited.club;
    EntrySavePlan plan = PlanEntrySave(facts);
    if (plan.action == A::Ask)
        plan = AnswerEntrySave(facts, ask ? ask() : 0);
    // A shooter is entered once in an event unless the user wants him twice
    // (a second start): the row that would hold him again asks first.
    EnteredAt there;
    if ((plan.action == A::TakeKnown || plan.action == A::Change) && plan.startNr != facts.oldStart &&
        EnteredElsewhere(at, plan.startNr, there) && !(again && again(plan.startNr, there))) {
        BV_LOG(m_log, 20, "Avbrutt %d: entered at %d/%d already", plan.startNr, there.relayNumber, there.target);
        plan = {.action = A::Cancel, .status = EntryStatus::Cancelled};
    }
    result.plan = plan;
    // The entry and its shooter both, or neither: a file that cannot be
    // written (damaged, left closed when it was opened) stops the save
    // before anything is written, and is named.
    if (plan.action != A::Nothing && plan.action != A::Ask && plan.action != A::Cancel) {
        CDataEvent* event = Event(at);
        if (!event || !event->Entries().IsOpen())
            result.failedFile = EntriesFile(m_comp, at.event);
        else if (plan.action != A::Remove && !m_comp.Shooters().IsOpen())
            result.failedFile = m_comp.Folder() + "Shooter.bvd";
        if (!result.failedFile.empty()) {
            BV_LOG(m_log, 80, "Save failed %d: %s cannot be written", facts.newStart, result.failedFile.c_str());
            result.writeFailed = true;
            return result;
        }
        // A file of the row that the user may not write refuses it before
        // anything is written or drawn: a new shooter's start number stays
        // in the sequence for the row typed again.
        const bool mayWrite = MayWriteFile(event->Entries().File().Path()) &&
                              (plan.action == A::Remove || MayWriteFile(m_comp.Shooters().File().Path())) &&
                              (!m_comp.Web().IsOpen() || MayWriteSettings(m_comp.Web()));
        if (!mayWrite) {
            BV_LOG(m_log, 80, "Save failed %d: a file of the row cannot be written", facts.newStart);
            result.writeFailed = true;
            return result;
        }
    }
    const int loadedPerson = m_persons.Find(loaded.name, static_cast<int16_t>(loaded.club));
    switch (plan.action) {
    case A::Nothing:
    case A::Ask:
        return result;
    case A::Cancel:
        BV_LOG(m_log, 20, "Avbrutt %d", facts.newStart);
        return result;
    case A::Remove: {
        result.written = true;
        result.writeFailed = !WriteEntry(at, [](RegRecord& entry) { entry = RegRecord{}; });
        BV_LOG(m_log, 20, "Slettet skytter %d", facts.oldStart);
        // The shooter stays known: only the event's ranks forget the number.
        LetGo(at, facts.oldStart, false);
        return result;
    }
    default:
        break;
    }
    HeldShooters shooters(m_comp.Shooters());
    if (!shooters.Held()) {
        result.failedFile = m_comp.Folder() + "Shooter.bvd";
        BV_LOG(m_log, 80, "Save failed %d: %s cannot be locked", facts.newStart, result.failedFile.c_str());
        result.writeFailed = true;
        return result;
    }
    if (plan.action == A::New) {
        plan.startNr = result.plan.startNr = m_comp.NextStartNumber();
        if (plan.startNr <= 0) {
            BV_LOG(m_log, 80, "No new start number: nothing saved");
            result.noNumber = true;
            return result;
        }
        BV_LOG(m_log, 20, "Lagd nytt startnummer %d", plan.startNr);
    }
    // The row's shooter, then its entry; what the save lets go of (a number
    // typed or loaded that the row no longer holds), and the person, only
    // once both are stored.
    shooters.Keep(plan.startNr);
    PutShooter(plan.startNr, edited);
    BV_LOG(m_log, 20, "Lagrer:\r\n   %s\r\n   %d\r\n   %d", edited.name.c_str(), edited.club, edited.classNr);
    result.written = true;
    result.startNr = plan.startNr;
    if (!WriteEdited(at, plan.startNr, edited, loaded)) {
        result.failedFile = EntriesFile(m_comp, at.event);
        result.writeFailed = true;
        if (shooters.PutBack()) {
            result.written = false;
            result.startNr = 0;
            // Nothing of the row is stored: its new number is not spent.
            if (plan.action == A::New)
                m_comp.GiveBackStartNumber(plan.startNr);
            BV_LOG(m_log, 80, "Save failed %d: %s not written, the shooter put back", plan.startNr,
                   result.failedFile.c_str());
        } else {
            BV_LOG(m_log, 90, "Save failed %d: %s not written, and the shooter not put back", plan.startNr,
                   result.failedFile.c_str());
        }
        return result;
    }
    shooters.Release();
    switch (plan.action) {
    case A::Update:
        SavePerson(0, PersonOf(edited));
        BV_LOG(m_log, 20, "Oppdaterer skytter %d", plan.startNr);
        return result;
    case A::TakeKnown:
        if (plan.clearTyped && FindAnyEntry(at, facts.newStart) == 0) {
            m_comp.Shooters().Put(facts.newStart, "", "", 0, 0, "");
            BV_LOG(m_log, 20, "Startnr deleted %d (New)", facts.newStart);
        }
        if (plan.clearLoaded)
            LetGo(at, facts.oldStart, true);
        BV_LOG(m_log, 20, "Hentet startnummer %d (Old)", plan.startNr);
        break;
    default:
        break;
    }
    SavePerson(plan.personAtLoaded ? loadedPerson : 0, PersonOf(edited));
    if (plan.action == A::New && plan.clearLoaded)
        LetGo(at, facts.oldStart, true);
    return result;
}

}  // namespace results
