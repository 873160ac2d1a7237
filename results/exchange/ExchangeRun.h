#pragma once
// The inside of one exchange run (the worker's own; nothing outside
// results/exchange includes this): what the run carries from event to event,
// and the work on one event, split over ExchangeRun.cpp (CBVResThread::ResProc,
// the run, and the range control's result files), ExchangeRunLines.cpp (Q-NET
// and KME results) and ExchangeRunExport.cpp (names, start lists and sponsor
// texts out).
#include "foundation/exchange/ExchangeIniFile.h"
#include "foundation/files/BVIniFile.h"
#include "foundation/files/IniWriteBatch.h"
#include "foundation/files/WriteBracket.h"
#include "results/data/DataReg.h"
#include "results/exchange/BVResThread.h"
#include "results/exchange/ExchangeListing.h"
#include "results/exchange/LineFormats.h"
#include "results/exchange/SeriesLists.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace results {

// The exchange folder of the program.
inline constexpr const char* kExchangeFolder = ".\\BV";
// Events, relays and targets are indexes of settings items: a count beyond
// them, read from a damaged file, names nothing to look at.
inline constexpr int kLastIndex = CBVConfig::kLastIndex;

struct CBVResThread::RunState {
    bool readNow = false;
    bool readAsked = false;  // ExchReadNow: the office asked for every file
    bool heartbeat = false;  // an event wrote ExchHeartbeat
    int64_t beatUs = 0;      // when, on the monotonic clock
    bool stopped = false;    // a stop request or another reader ended the run
    // The folder stands as the last run listed it, and that run found no
    // result file marked: relays it looked at may be passed over.
    bool quiet = false;
    bool marksSeen = false;  // a result file read or left marked in this run
    bool passedOver = false;  // a relay passed over
    std::map<std::pair<int, int>, QuietRelayFiles> quietRelays;   // the last run's (m_quietRelays)
    std::map<std::pair<int, int>, QuietRelayFiles> relaysLooked;  // this run's
    bool namesReadable = false;  // Shooter.bvd and the club register are open: names may go out
    int orgType = 0;
    ExchangeListing listing;  // the exchange folder, listed once
    // KME folders whose result files this run took: the files, to be
    // deleted at the end unless a card of their lines was not stored, and
    // their lines.
    struct KmeTaken {
        std::string folder;
        std::vector<std::string> files;
        std::vector<std::vector<std::string>> lines;
        bool notStored = false;
    };
    std::map<std::string, KmeTaken> kme;  // by the folder's native path
};

// Event numbers of the shooters one step counted: one relay, or several.
class RelayCount {
public:
    void Add(int relay, int shooters = 1)
    {
        count += shooters;
        m_relay = m_relay == 0 ? relay : m_relay == relay ? relay : -1;
    }
    void Add(const RelayCount& other)
    {
        if (other.count > 0)
            Add(other.m_relay > 0 ? other.m_relay : -1, other.count);
    }
    // The relay number for the log when all came from one relay, else -1.
    int LogRelay() const { return m_relay > 0 ? m_relay : -1; }
    int count = 0;

private:
    int m_relay = 0;
};

class CBVResThread::EventRun {
public:
    EventRun(CBVResThread& worker, RunState& run, WorkerEvent& event, int type, const std::string& prefix);

    // Import for every relay; false when the run was stopped.
    bool Import();
    // Export for every relay; false when the run was stopped.
    bool Export();
    void WriteSponsorTexts();

    RelayCount read;
    RelayCount written;
    // What was news among them: cards whose shots changed, names whose file
    // was written. Only a changed card flags its relay for the web pages.
    RelayCount newCards;
    RelayCount newNames;
    bool ReadsAll() const { return m_all; }
    int highestRelay = 0;  // highest relay number with data
    // A card the disk did not take: its file is read again next run.
    bool CardsLost() const { return m_cardsLost; }

private:
    // Import (ExchangeRun.cpp, ExchangeRunLines.cpp).
    //
    // The relays imported since their writes last went to the disk: their
    // cards, held in one batch of the result file, their entries' states in
    // one bracket, and what is written once they are there: the files'
    // unread marks cleared, the relays' flags and their marks for the web
    // pages. A group ends after the relay that takes it to the worker's
    // cardsPerFlush cards or kGroupUs of work, and at the end of the event's
    // import, however it ends: the result file's lock, held throughout, is
    // never kept long from the office's screens.
    struct ImportGroup {
        bool open = false;
        bool batched = false;  // the cards' batch holds the result file
        int64_t startUs = 0;
        int cards = 0;
        std::unique_ptr<CWriteBracket> entries;  // taken at the first state stored
        std::vector<std::pair<std::string, platform::FileIdentity>> stored;  // marks to clear
        std::vector<int> relays;      // relay numbers, for the log
        std::vector<int> received;    // relay indexes that received data
        std::set<int> webRelays;      // relay numbers whose cards changed
        // What the cards tell once they are on the disk: the shooters read
        // and the news among them, and the exchange log's entries of shots
        // changed, removed or typed over.
        RelayCount read, newCards;
        int highestRelay = 0;
        struct LogEntry {
            int messageId, relay, target;
        };
        std::vector<LogEntry> log;
    };
    void BeginGroup();
    bool GroupDue() const;
    void EndGroup();
    // The marks of the relays' web pages, under WEB.bvc's lock: false when
    // the file refused them (noted as a refused write).
    bool MarkGroupPages(const std::set<int>& relays);
    bool ImportResultFiles(int k, int relay);
    void ClearMark(const std::string& native, const platform::FileIdentity& read);
    bool ImportQnet(int k, int relay);
    enum class LineFileRead { Stored, Locked, Unread };
    LineFileRead ReadTakenLineFile(int k, int relay, const std::string& taking, const QnetLayout& layout,
                                   bool& received);
    void ImportKme();
    RunState::KmeTaken& TakeKmeFiles();
    // A store of lines the disk did not take (the cards "relay:target, ..."):
    // told, and the run goes on.
    void LinesNotStored(const std::string& file, const std::string& cards);
    // Ends a line file's batch of cards (BeginBatch gave `batched`): the
    // marks of the changed relays' pages first, under WEB.bvc's lock, then
    // the cards; a refused mark takes the cards with it. Unbatched cards are
    // on the disk already, their marks follow. False when the cards are not
    // on the disk.
    bool EndLineBatch(bool batched, const std::set<int>& webRelays);
    bool RelayLocked(int k);
    void MarkReceived(int k);
    void StoreEntryState(int k, int target, int state, const std::string& comments);
    int RelayIndex(int relay);
    void LogFaults(const std::string& file, int series, const SeriesFromLists& lists);
    // The shots of series past the event's last one in a result file: the
    // card has no place for them. How many, and the series, for the log.
    int ShotsPastSeries(CExchangeIniFile& ini, int seriesCount, std::string& series);

    // Export (ExchangeRunExport.cpp).
    //
    // The name files and start numbers of the relays exported since they
    // last went to the disk, and the entries whose changed flags are cleared
    // once they are there: one flush of the disk for the lot. A group ends
    // after the relay that takes it to NameFilesPerFlush files (each waits
    // in a temporary file held open), and at the end of the event's export.
    struct NameGroup {
        CIniWriteBatch batch;
        struct Sent {
            RegRecord entry;
            int relay;
            bool name;  // a name file, else the start number in the result file
            std::string path;
        };
        std::vector<Sent> sent;  // in the order added to the batch
        std::vector<RegRecord> toClear;
    };
    void EndNameGroup();
    void ExportRelay(int k, int relay, bool all);
    void ExportKmeRelay(int k, int relay, bool all);
    void WriteNameColumnFile(int k, int relay, bool all);
    // The entry's name file and the start number in its target's result
    // file, with path set, ready to be written; none when the file says
    // all this already, or (refused set) when its name is a link.
    std::unique_ptr<CExchangeIniFile> NameFile(const RegRecord& entry, int startScore, std::string& path,
                                               bool& refused);
    std::unique_ptr<CExchangeIniFile> StartNumberFile(int relay, const RegRecord& entry, std::string& path);
    int StartScore(const RegRecord& entry);
    std::string ClubName(int32_t startNr);
    // Clears the changed flags of the entries sent that still hold what was sent.
    void ClearChanged(const std::vector<RegRecord>& sent);
    bool CreateKmeMarker();

    CBVResThread& m_worker;
    RunState& m_run;
    WorkerEvent& m_event;
    CDataRes& m_card;
    int m_n;
    int m_type;
    std::string m_prefix;
    bool m_all;  // every file read, every name written: ExchReadNow or a new event
    int m_first;
    int m_last;
    int m_relays;
    std::string m_kmeFolder;
    bool m_kmeFinal;
    bool m_kmeListNoted = false;
    bool m_entriesChanged = false;  // by another program since the worker's last look
    ExchangeListing& m_listing;     // the run's listing of the exchange folder
    ImportGroup m_group;
    bool m_cardsLost = false;
    NameGroup m_names;
    // The start number each result file the import read holds, by the
    // file's name, with the file it was read from: the export need not read
    // it again while the file is that one (every writer replaces it whole).
    struct StartNrRead {
        platform::FileIdentity file;
        int startNr;
    };
    std::map<std::string, StartNrRead> m_startNrRead;
};

}  // namespace results
