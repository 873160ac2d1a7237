// What a target's shots add up to: the current series' count and sum, the
// totals, the series sums by lines, the sub-sums with their estimate, the
// verification state; and the places of every lane of an event.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "display/loop/DisplayLoop.h"
#include "display/nettcast/NettcastFiles.h"
#include "display/settings/VisSettings.h"
#include "foundation/exchange/ExchangeFiles.h"
#include "foundation/files/BVIniFile.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "foundation/text/TextUtil.h"

namespace {

constexpr uint16_t kCounts = 0x80;  // the shot counts in its series

int Line(int n, int perLine)
{
    int line = (n - 1) / perLine + 1;
    return line < 1 ? 1 : line;
}

// The value a shot adds, as the range equipment and mode want it.
int ShotValue(const CVisEvent& e, const ShotRecord& s, int valueSystem)
{
    bool marked = s.flags & CDataComp::kFlagMarked;
    int v = (e.rangeEquipment == 1 && marked) ? 0 : s.value;
    int cv = CDataComp::CountedValue(v, valueSystem);
    return (e.timedShots && marked) ? 0 : cv;
}

// Toward zero, kept within an int.
int Truncated(double v)
{
    return static_cast<int>(std::clamp(v, -2.0e9, 2.0e9));
}

}  // namespace

// A card holds 250 shots: a program item beyond that (or below 0) plans what
// no card can hold.
int DisplayLoop::PlannedShots(CProgramStore& programs, int series, int program)
{
    return std::clamp(programs.GetSerieShots(series, program), 0, CDataComp::kSlots);
}

int DisplayLoop::Estimate(int mode, int total, int count, int planned, int best)
{
    switch (mode) {
    case 1:
        return total + (planned - count) * best;
    case 2:
        return count == 0 ? 0 : total * 100 / count;
    case 3:
        return count == 0 ? 0 : Truncated(static_cast<double>(total) * planned / count);
    default:
        return total;
    }
}

// Refreshes one target's panel values from its shot list and sets the redraw flags for what
// changed. It reads the list only when its update counter moved. It rebuilds the series table,
// totals, sub-sums and verification state on every call from the shots in display order.
int DisplayLoop::ReadShots(CVisTarget& t)
{
    CVisEvent& e = *t.event;
    CVisPicture* pic = m_data.current;
    CProgramStore& prog = e.programs;
    // Program -1 stands for the case with no competition, and it is passed on to every program
    // lookup.
    const int program = e.competition == 0 ? -1 : e.program;
    // Held at 1 or more because Line divides by it.
    const int L = e.shotsPerLine < 1 ? 1 : e.shotsPerLine;

    // 1. The shot list, when its update counter moved. An odd counter is a
    // list in the middle of a write: it is read again at the next tick. A
    // rewrite of the whole list (shots replaced or deleted) leaves an odd
    // counter for good; seen twice alike it is taken as it stands.
    t.shotsIncomplete = false;
    // A card with no shot record keeps the list it had.
    const int r = t.card.shotRec;
    if (r != 0) {
        int32_t counter = 0;
        CBVFileEx& file = e.data.ShotFile();
        // The first four bytes of the record are its update counter, so one small read decides
        // whether the whole record is needed.
        if (file.ReadField(r, 0, 4, &counter) != 0) {
            ReadFailed(e, "IDS_ERROR_NOSHOTFILE");
            t.SetError("IDS_ERROR_NOSHOTFILE");
        } else if (counter != t.shots.updateCounter) {
            static ShotListRecord fresh;
            // An odd counter counts as settled only when the previous tick saw the same odd value.
            bool settled = (counter & 1) && counter == t.oddCounter;
            // An even counter clears the remembered odd one, so a later odd value must again be
            // seen twice.
            t.oddCounter = (counter & 1) ? counter : 0;
            if ((counter & 1) && !settled) {
                t.shotsIncomplete = true;
            } else if (file.ReadRecDirect(r, &fresh) != 0) {
                ReadFailed(e, "IDS_ERROR_NOSHOTFILE");
                t.SetError("IDS_ERROR_NOSHOTFILE");
            } else if (fresh.updateCounter != counter) {
                t.shotsIncomplete = true;
            } else {
                // Only slots filled before are compared, up to the first with flags 0; a changed
                // value means shots were replaced, so everything is laid out and drawn again.
                for (int k = 0; k < CDataComp::kSlots && t.shots.shots[k].flags != 0; ++k)
                    if (t.shots.shots[k].value != fresh.shots[k].value) {
                        t.faceRedraw = t.listRedraw = t.relayout = true;
                        break;
                    }
                t.shots = fresh;
            }
        }
    }
    // 2.
    int oldMap[101];
    // Copied before any reset so the shot loop can tell a position that was filled before from a
    // new one.
    std::memcpy(oldMap, t.shownShotMap, sizeof oldMap);
    if (t.relayout || t.faceRedraw) {
        t.redrawMask |= 0x10000;
        t.zoomRing = 11;
        t.lastShotDrawn = 0;
        for (int& m : t.shownShotMap)
            m = -1;
    }
    // 3-6.
    const int cs = t.active.seriesState & 0x7F;
    PanelValue& seriesName = t.values[CVisTarget::kValSeriesName];
    char nameBuffer[64] = {};
    std::string name = prog.GetSerieName(cs, nameBuffer, program);
    if (name != seriesName.text) {
        std::snprintf(seriesName.text, sizeof seriesName.text, "%s", name.c_str());
        t.redrawMask |= 0x10;
        // The header names the series all panels share.
        if (pic)
            pic->headerChanged = true;
    }
    if (t.values[CVisTarget::kValLane].number != t.lane) {
        t.values[CVisTarget::kValLane].number = t.lane;
        t.redrawMask |= 0x40;
    }
    t.seriesShots = PlannedShots(prog, cs, program);
    // 7. Series sums: lines past a series' planned shots hold -1.
    int planned[CVisTarget::kSeriesRows] = {};
    int table[CVisTarget::kSeriesRows][CVisTarget::kSeriesRows] = {};
    for (int s = 1; s <= CDataComp::kMaxSeries; ++s) {
        planned[s] = PlannedShots(prog, s, program);
        int from = planned[s] == 0 ? 1 : (planned[s] - 1) / L + 2;
        for (int c = from < 1 ? 1 : from; c <= 28; ++c)
            table[s][c] = -1;
    }
    // 9-10.
    uint8_t order[CDataComp::kSlots];
    CDataComp::BuildShotOrder(t.shots, order, e.rangeEquipment == 1 && prog.GetEquipment(program) == 129);
    // The number of sub-sums, held to 0..28.
    const int K = e.subCount < 0 ? 0 : (e.subCount > 28 ? 28 : e.subCount);
    // Per sub-sum k: B is the planned shots over all series, C the shots counted so far, A their
    // sum.
    int B[CVisTarget::kSeriesRows] = {}, C[CVisTarget::kSeriesRows] = {}, A[CVisTarget::kSeriesRows] = {};
    int subLimit[CVisTarget::kSeriesRows][CVisTarget::kSeriesRows] = {};  // [k][series]
    for (int k = 1; k <= K; ++k)
        for (int s = 1; s <= 28; ++s) {
            // A shot whose number n within series s is at most this limit counts toward sub-sum k;
            // 0 or below takes none.
            subLimit[k][s] = prog.GetSubSumFlag(k, s, program);
            if (subLimit[k][s] > 0)
                B[k] += subLimit[k][s];
        }
    t.firstCountedShot = -1;
    // Previous covers earlier series only, current covers the current series only, and total
    // covers both plus shots with a counting series.
    int total = 0, previous = 0, current = 0, verify = 0;
    // 11.
    for (int i = 0; i < CDataComp::kSlots && order[i] != CDataComp::kOrderEnd; ++i) {
        const int slot = order[i];
        const ShotRecord& s = t.shots.shots[slot];
        if (s.state == 0)
            continue;
        const int series = s.series & 0x7F;
        // A countingSeries of 0 means no counting series: such a shot can count only in the
        // current series, by its series number.
        const int p = s.countingSeries & 0x7F;
        // Series past the program's 28 count nowhere.
        if (p > CDataComp::kMaxSeries || (p == 0 && series > CDataComp::kMaxSeries))
            continue;
        const int cv = ShotValue(e, s, t.card.valueSystem);
        const bool counts = s.flags & kCounts;
        // A shot of an earlier series raises its count (held to 100), but it adds to the sums only
        // up to that series' planned shots.
        if (p != 0 && p < cs && counts) {
            int n = table[p][0] + 1;
            if (n > 100)
                n = 100;
            table[p][0] = n;
            if (n <= planned[p]) {
                total += cv;
                previous += cv;
                int line = Line(n, L);
                if (line <= 28)
                    table[p][line] += cv;
                if (s.flags & CDataComp::kFlagFlagged)
                    ++verify;
            }
            // The sub-sums test n against the limit even past the planned shots.
            for (int k = 1; k <= K; ++k)
                if (n <= subLimit[k][p]) {
                    A[k] += cv;
                    ++C[k];
                }
        } else if (counts && cs <= CDataComp::kMaxSeries && ((p != 0 && p == cs) || (p == 0 && series == cs))) {
            int n = table[cs][0] + 1;
            if (n > 100)
                n = 100;
            table[cs][0] = n;
            // A current-series shot with no counting series adds to the series sum and the count,
            // but not to the total or the line sums.
            if (p != 0)
                total += cv;
            if (s.flags & CDataComp::kFlagFlagged)
                ++verify;
            current += cv;
            if (p != 0) {
                // Lines past the series' planned shots (-1) stay empty.
                int line = Line(n, L);
                if (line <= 28 && table[cs][line] != -1)
                    table[cs][line] += cv;
            }
            // Position n of the current series shows a different slot than before. If the position
            // was filled before, the shots were reordered, so all views are redone.
            if (t.shownShotMap[n] != slot) {
                if (oldMap[n] >= 0)
                    t.faceRedraw = t.listRedraw = t.relayout = true;
                t.shownShotMap[n] = slot;
                t.redrawMask |= 0x30000;
            }
            if (t.firstCountedShot == -1)
                t.firstCountedShot = slot;
            for (int k = 1; k <= K; ++k)
                if (n <= subLimit[k][cs]) {
                    A[k] += cv;
                    ++C[k];
                }
        }
    }
    // 12.
    const int n = cs >= 1 && cs <= 28 ? table[cs][0] : 0;
    // A count that fell means shots left the view, so the face and the list are drawn anew.
    if (t.currentShotCount > n) {
        t.faceRedraw = true;
        t.redrawMask |= 0x10080;
    }
    if (t.listShotCount > n) {
        t.listRedraw = true;
        t.redrawMask |= 0x20080;
    }
    t.currentShotCount = t.listShotCount = n;
    // 13. The first shot of the list page.
    int W = L < t.seriesShots ? L : t.seriesShots;
    int first = 1;
    bool lastCase = false;
    if (n <= W)
        first = 1;
    else if (t.seriesShots != 0)
        first = W * ((n - 1) / W) + 1;
    else if (n > 10)
        first = ((n - 1) / 10) * 10 + 1;
    else
        lastCase = true;
    if (first != t.firstListShot && !lastCase)
        t.listRedraw = true;
    t.firstListShot = first;
    // 14.
    if (t.values[CVisTarget::kValShotCount].number != n) {
        t.values[CVisTarget::kValShotCount].number = n;
        t.redrawMask |= 0x30080;
    }
    // 15.
    if (e.startScore) {
        total += t.startScore;
        previous += t.startScore;
    }
    if (t.values[CVisTarget::kValPreviousTotal].number != previous) {
        t.values[CVisTarget::kValPreviousTotal].number = previous;
        t.redrawMask |= 0x400;
    }
    if (t.values[CVisTarget::kValTotal].number != total) {
        t.values[CVisTarget::kValTotal].number = total;
        t.redrawMask |= 0x3200;
    }
    // 16. Sub-sums, estimated while under way.
    const int best = CDataComp::CountedValue(1199, t.card.valueSystem);
    const int E = pic ? pic->estimateMode : 0;
    for (int k = 1; k <= 28; ++k) {
        int value = A[k], kind = 0;
        // Estimates apply only while a sub-sum is under way (0 < C < B). E.g. A 280, C 3, B 10:
        // mode 1 with best 100 gives -20, mode 2 gives 93, mode 3 gives 933 plus any start score.
        // Sub-sums past K stay 0.
        if (k <= K && E != 0 && C[k] > 0 && C[k] < B[k]) {
            kind = E;
            if (E == 1)
                value = A[k] - best * C[k];
            else if (E == 2)
                value = A[k] / C[k];
            else if (E == 3)
                value = Truncated(static_cast<double>(A[k]) * B[k] / C[k]) + (e.startScore ? t.startScore : 0);
        } else if (k <= K && e.startScore) {
            value += t.startScore;
        }
        if (value != t.subSums[k])
            t.redrawMask |= 0x1000;
        t.subSums[k] = value;
        t.subKinds[k] = kind;
    }
    // 17-18.
    if (t.values[CVisTarget::kValSeriesSum].number != current) {
        t.values[CVisTarget::kValSeriesSum].number = current;
        t.redrawMask |= 0x100;
    }
    // The whole table is compared at once, counts and -1 marks included.
    if (std::memcmp(table, t.seriesSums, sizeof table) != 0) {
        t.redrawMask |= 0x2000;
        std::memcpy(t.seriesSums, table, sizeof table);
    }
    // 19.
    int state = 0;
    if (e.superMode != 0) {
        BV_LOG(m_log, 80, "VerifyShot & SuperMode");
        // No flagged shot gives 0. Super mode 1 gives 2 for any flagged shot; other modes give 1
        // for one shot and 2 for two or more.
        state = verify == 0 ? 0 : (e.superMode == 1 || verify >= 2 ? 2 : 1);
    }
    if (state != t.verification) {
        t.verification = state;
        t.relayout = t.faceRedraw = t.listRedraw = true;
        t.redrawMask |= 0x20001;
    }
    // 20.
    Nettcast::LowerCountdown(t);
    return 0;
}

// Returns the ranking total for one shot list and sets count to the shots taken. Unlike ReadShots,
// the current series here also needs a counting series, and no start score is added.
int DisplayLoop::RankTotal(CVisEvent& e, const ShotListRecord& shots, int x, int valueSystem, int& count)
{
    // Counted as the panel's total is: shots of earlier series up to their
    // planned number, and the current series' shots, all with a counting series.
    CProgramStore& prog = e.programs;
    const int program = e.competition == 0 ? -1 : e.program;
    uint8_t order[CDataComp::kSlots];
    CDataComp::BuildShotOrder(shots, order, e.rangeEquipment == 1 && prog.GetEquipment(program) == 129);
    int rows[CVisTarget::kSeriesRows] = {};
    int planned[CVisTarget::kSeriesRows];
    for (int s = 1; s <= 28; ++s)
        planned[s] = PlannedShots(prog, s, program);
    // Only the series number in the low 7 bits is compared.
    x &= 0x7F;
    int total = 0;
    count = 0;
    for (int i = 0; i < CDataComp::kSlots && order[i] != CDataComp::kOrderEnd; ++i) {
        const ShotRecord& s = shots.shots[order[i]];
        if (s.state == 0 || !(s.flags & kCounts))
            continue;
        const int p = s.countingSeries & 0x7F;
        if (p == 0 || p > x || p > 28)
            continue;
        // Earlier series stop at their planned shots; the current series x takes every shot.
        if (p < x && rows[p] >= planned[p])
            continue;
        ++rows[p];
        total += ShotValue(e, s, valueSystem);
        ++count;
    }
    return total;
}

// Gets a lane's start score from the exchange files, 0 when no start number is found. With start
// numbers on, the relay is the start number; otherwise the lane's result file gives it. The name
// file of that start number holds the score text, read with scale 2.
int DisplayLoop::LaneStartScore(CVisEvent& e, const ActiveRecord& a)
{
    int start = 0;
    if (e.startNumbers) {
        start = a.relay;
    } else {
        CBVIniFile f;
        f.Open(e.exchangeFolder + ExchangeFiles::ResultFileName(e.prefix, a.relay, a.lane));
        start = f.GetInt(ExchangeFiles::kStartNr, 0);
    }
    if (start == 0)
        return 0;
    CBVIniFile f;
    f.Open(e.exchangeFolder + ExchangeFiles::NameFileName(start));
    return CTextUtil::ParseScaled(f.GetString(ExchangeFiles::EventStartScore(e.prefix), "0"), 2);
}

// Works out the place of every shown target, event by event. Lanes shown on the picture take their
// totals from the targets' lists. Other lanes in the event's range that are on a channel and
// active are read from the range files. Totals are sorted highest first, equal totals share a
// place, and the places are written to the targets.
int DisplayLoop::RankEvents()
{
    CVisPicture* pic = m_data.current;
    if (!pic)
        return 0;
    static ShotListRecord list;
    for (auto& ep : m_data.events) {
        CVisEvent& e = *ep;
        // A range out of reach keeps the places it had; so does one a read
        // of failed this tick: no place comes from part of a range.
        if (!e.data.IsOpen() || !e.answers || e.failedLooks > 0 || !e.readFault.empty())
            continue;
        const int program = e.competition == 0 ? -1 : e.program;
        // T is all planned shots of the program, used as the planned count for the estimate.
        int T = 0;
        for (int s = 1; s <= 28; ++s)
            T += PlannedShots(e.programs, s, program);
        int from = ReadItem(m_data.settings, VisItems::EventFirstLane(e.number));
        int to = ReadItem(m_data.settings, VisItems::EventLastLane(e.number));
        // Indexed by lane from 1; after sorting, totals and lanes are indexed by rank.
        int totals[CDataComp::kMaxLane + 1] = {};
        int lanes[CDataComp::kMaxLane + 1] = {};
        bool shown[CDataComp::kMaxLane + 1] = {};
        bool any = false;
        auto inRange = [&](int lane) { return CDataComp::IsLane(lane) && lane >= from && lane <= to; };
        // One rule for every lane: the counted total, the estimate, then the
        // start score when the competition adds it.
        auto rank = [&](const ShotListRecord& shots, int series, int system, int startScore) {
            int count = 0;
            int t = RankTotal(e, shots, series, system, count);
            t = Estimate(pic->estimateMode, t, count, T, CDataComp::CountedValue(1199, system));
            return e.startScore ? t + startScore : t;
        };
        for (auto& tp : pic->targets) {
            CVisTarget& t = *tp;
            if (t.event != &e || !inRange(t.lane))
                continue;
            shown[t.lane] = true;
            any = true;
            totals[t.lane] = rank(t.shots, t.active.seriesState, t.card.valueSystem, t.startScore);
        }
        // An event with no shown lane in range is not ranked.
        if (!any)
            continue;
        ChannelSetting channels[CRangeSettings::kChannels];
        for (int k = 0; k < CRangeSettings::kChannels; ++k)
            channels[k] = CRangeSettings::ReadChannel(e.rangeSettings, k);
        for (int lane = 1; lane <= CDataComp::kMaxLane; ++lane) {
            if (shown[lane] || !inRange(lane))
                continue;
            bool onLine = false;
            for (const ChannelSetting& c : channels)
                if (c.firstLane != 0 && lane >= c.firstLane && lane <= c.lastLane)
                    onLine = true;
            // A lane counts only when some channel covers it and the competition configuration
            // marks it active.
            if (!onLine || ReadItem(e.data.CompConfig(), CompSettings::LaneActive(lane)) == 0)
                continue;
            ActiveRecord a;
            CDataComp::ClearActive(a);
            a.lane = lane;
            if (e.data.ActiveFile().ReadRecKey(&a) != 0) {
                // A lane the range control has no record of, or a file that does not read.
                if (!e.data.ActiveFile().IsCacheValid())
                    ReadFailed(e, "IDS_ERROR_NOBVLEDER");
                continue;
            }
            // A lane with no card keeps total 0 but is still sorted with the others.
            if (a.cardRec == 0)
                continue;
            CardRecord card;
            if (e.data.CardFile().ReadRec(a.cardRec, &card) != 0) {
                if (!e.data.CardFile().IsCacheValid())
                    ReadFailed(e, "IDS_ERROR_NOCARD");
                continue;
            }
            CDataComp::ClearShots(list);
            if (card.shotRec != 0 && e.data.ShotFile().ReadRec(card.shotRec, &list) != 0) {
                ReadFailed(e, "IDS_ERROR_NOSHOTFILE");
                // A failed shot read ends this event's lane loop; when ReadFailed records a fault,
                // the check below skips its places.
                break;
            }
            totals[lane] = rank(list, a.seriesState, card.valueSystem, e.startScore ? LaneStartScore(e, a) : 0);
        }
        if (!e.readFault.empty())
            continue;
        for (int lane = 1; lane <= CDataComp::kMaxLane; ++lane)
            lanes[lane] = lane;
        // Highest first; equal totals keep the lane order.
        for (int i = 1; i < CDataComp::kMaxLane; ++i) {
            int best = i;
            for (int j = i + 1; j <= CDataComp::kMaxLane; ++j)
                if (totals[j] > totals[best])
                    best = j;
            std::swap(totals[i], totals[best]);
            std::swap(lanes[i], lanes[best]);
        }
        int places[CDataComp::kMaxLane + 1] = {};
        for (int i = 1; i <= CDataComp::kMaxLane; ++i)
            places[i] = (i > 1 && totals[i] == totals[i - 1]) ? places[i - 1] : i;
        for (auto& tp : pic->targets) {
            CVisTarget& t = *tp;
            if (t.event != &e || t.slot == 0)
                continue;
            int place = 0;
            for (int i = 1; i <= CDataComp::kMaxLane; ++i)
                if (lanes[i] == t.lane && shown[t.lane])
                    place = places[i];
            if (t.values[CVisTarget::kValPlace].number != place) {
                t.values[CVisTarget::kValPlace].number = place;
                t.redrawMask |= ViewBits::kPlace;
            }
        }
    }
    return 0;
}
