#pragma once
// BVRes's own texts, looked up by their string ids. They are Norwegian only,
// kept in the code's UTF-8 and handed out as Windows-1252 like every text of
// the core.
#include <cstdint>
#include <string>
#include <vector>

namespace results {

enum ResStringId : int {
    IDS_IMPORT_CANNOT_OPEN = 11026,  // the shooter import's file cannot be read
    IDS_IMPORT_CANCELLED = 11028,    // "Import avbrutt !": no event chosen for a name of the file
    IDS_NO_CLUB_LIST = 11030,    // the column club list is missing
    IDS_IMPORT_NO_LOG = 11031,   // the shooter import's log cannot be made
    IDS_NO_IMPORT_FILE = 11033,  // a file to import is missing
    IDS_NEWER_VERSION = 12002,   // a data file of a newer BVRes
    // A data file the program cannot use, named once: followed by its path.
    IDS_DAMAGED_FILE = 12003,
    IDS_NEWER_FILE = 12004,
    IDS_FILE_LEFT_ALONE = 12005,  // what the program does with such a file
    IDS_RESTORE_ADVICE = 12006,   // what the office can do about a damaged one
    // A data file the user may read but not write, named once: followed by its path.
    IDS_READ_ONLY_FILE = 12007,
    IDS_READ_ONLY_ADVICE = 12008,  // what BVRes does with it, and what the office can do
    // A data file whose name is a link, named once: followed by its path.
    IDS_LINKED_FILE = 12020,
    IDS_LINK_ADVICE = 12021,  // what the office can do about it
    // Something other than a file (a folder, a FIFO) in a data file's place,
    // named once: followed by its path; then what the office can do.
    IDS_NOT_A_FILE = 12022,
    IDS_NOT_A_FILE_ADVICE = 12023,
    // A data file the user may not even read, named once: followed by its
    // path; then what the office can do.
    IDS_NO_RIGHT_FILE = 12024,
    IDS_NO_RIGHT_ADVICE = 12025,
    IDS_MONDAY = 13100,          // weekday names, Monday first ...
    IDS_SUNDAY = 13106,
    IDS_EXPORTED_TO = 10012,     // an export is done: followed by the file's name in quotes
    IDS_IMPORT_TARGET_OUTSIDE = 10050,  // a shooter import's target outside its event's range: go on?
    IDS_IMPORT_CLASS_OUTSIDE = 10051,   // a shooter import's class not offered in its event: go on?
    IDS_IMPORT_BOTH_OUTSIDE = 10052,    // both
    IDS_ORGANISER = 16224,       // "Arrangør", before the organiser in every page header

    // The lists: the report form's list kinds 0..15 are 16200 + kind.
    IDS_LIST_KIND_FIRST = 16200,
    IDS_LIST_KIND_LAST = 16215,
    IDS_WRITE_ERROR = 16225,     // a list file or export cannot be written
    IDS_CLASS_WORD = 16228,      // "Klasse", before the class names in a class list's title
    IDS_SHOOT_OFF = 16231,       // "eo", after a place that a shoot-off decided
    IDS_TOTAL = 16236,
    IDS_ENTRY_LIST = 16248,
    IDS_RELAY_WORD = 16249,
    IDS_TARGET_WORD = 16250,
    IDS_STATISTICS = 16251,
    IDS_NOT_SHOT = 16252,
    IDS_SHOT = 16253,
    IDS_TIME_SCHEDULE = 16284,
    IDS_NO_LIST_DATA = 16289,    // the report form's status bar when no list was made

    // Roll calls, relay lists, shooting cards, team and press lists.
    IDS_EMPTY_RELAYS = 11007,    // asked once when a relay of a roll call or relay list is empty
    IDS_CARD_LANGUAGE = 10013,   // the target tables' language on graphic cards
    IDS_RELAY_RESULTS = 16223,
    IDS_SERIES_HOLD = 16226,
    IDS_TEAM_SHOOTING = 16247,
    IDS_PRESS_LIST = 16259,
    IDS_CHAMPIONSHIP = 16260,
    IDS_MAIN_EVENT = 16261,
    IDS_SERIES_PHOLD = 16285,
    IDS_SERIES_H = 16286,
    IDS_ROLL_CALL = 16287,
    IDS_SHOOTING_TIME = 16288,
    IDS_CARD_DECIMAL = 19800,
    IDS_CARD_DOCUMENT = 19801,
    IDS_CARD_SERIES = 19802,
    IDS_CARD_SUM = 19803,
    IDS_CARD_TARGET = 19804,
    IDS_CARD_RELAY = 19805,
    IDS_CARD_START_NR = 19806,

    // Giro forms and address labels.
    IDS_LABELS_DOCUMENT = 16280,  // "Etiketter", the label sheets' name in the print queue
    IDS_GIRO_DOCUMENT = 16281,    // "Giro"
    IDS_GIRO_TITLE = 16282,       // "Stevneoppgjør", on the form and its receipt

    // The data check's rows and its dialog's texts.
    IDS_VERIFY_NO_SHOOTER = 17000,        // shots on a target without entry
    IDS_VERIFY_NO_RESULT = 17001,         // an entry without shots
    IDS_VERIFY_RESULT_OUTSIDE = 17002,    // shots on a target outside the event's range
    IDS_VERIFY_SHOOTER_OUTSIDE = 17003,   // an entry outside the event's range
    IDS_VERIFY_BAD_CLASS = 17004,
    IDS_VERIFY_NO_CLUB = 17005,
    IDS_VERIFY_BLANK_NAME = 17006,
    IDS_VERIFY_ROW_COUNT = 17007,
    IDS_VERIFY_TITLE = 17008,
    IDS_VERIFY_SKIP_MISSING = 17009,      // option bit 0
    IDS_VERIFY_ALSO_AT = 17010,           // followed by relay:target of the other entry
    IDS_VERIFY_SKIP_PAYMENT = 17011,      // option bit 1
    IDS_VERIFY_BAD_PAYMENT = 17012,       // followed by the amount paid
    IDS_VERIFY_SHOT_ORDER = 17013,        // followed by the series
    IDS_VERIFY_LEVEL = 17014,
    // Words the default event names are made of.
    IDS_WORD_SKUDD = 17517,
    IDS_WORD_HELMATCH = 17520,
    IDS_WORD_HURTIG = 17523,
    IDS_WORD_FINALE = 17532,
    IDS_WORD_UTVIDET = 17538,

    // The web pages and their upload.
    IDS_FTP_FOLDER_ERROR = 11038,     // the folder on the server cannot be entered
    IDS_FTP_TRANSFER_ERROR = 11039,   // a file could not be sent
    IDS_FTP_MAKE_FOLDER_ERROR = 11040,  // the data folder on the server cannot be made or entered
    IDS_WEB_NO_ENTRIES = 16254,       // an empty list's page
    IDS_WEB_RELAY_RESULTS = 16255,    // "Resultater lag", before a relay number
    IDS_WEB_NO_TEAM_RESULTS = 16256,  // an empty team competition's page
    IDS_WEB_RELAY_LISTS = 16257,      // "Lagvise lister", the relays in the web contents
    IDS_WEB_WRITE_ERROR = 16258,      // a web page cannot be written
    IDS_WEB_UPDATE = 19715,           // the web screen's "update the pages"
    IDS_WEB_PRIZE_WEB = 19717,        // the web screen's "make the prize pages"
    IDS_WEB_CARDS_ASK = 19719,        // making card pictures takes long: go on?
    // The result lists.
    IDS_RESULT_CLASS = 16114,      // "Klasse", before the class in a result list's title
    IDS_PRIZE_LIST = 16230,        // "Premieliste", a combined list's title in the settlement
    IDS_MONEY_PREFIX = 16232,      // "Kr", before a money prize
    IDS_OBJECT_PRIZE = 16233,      // "Gjenstand"
    IDS_GIFT_PRIZE = 16242,        // "Gave"
    IDS_MATCH_PRONE = 17507,       // "Ligg"
    IDS_MATCH_STANDING = 17508,    // "Stå"
    IDS_MATCH_KNEELING = 17509,    // "Kne"
    IDS_WORD_HALVMATCH = 17519,

    // The competition report: programme page, settlement sheet, payment
    // list and accounts.
    IDS_COMPETITION_DATE = 10405,    // "Stevnedato"
    IDS_COMPETITION_NUMBER = 15224,  // "Stevne nr."
    IDS_JUDGES = 15225,              // "Dommere"
    IDS_PROGRAMME = 15226,           // "Program"
    IDS_SETTLEMENT_SHEET = 16235,    // "Oppgjørsark"
    IDS_ACCOUNT_COUNT = 16237,       // "Ant"
    IDS_ACCOUNT_FEE = 16238,         // "Innsk"
    IDS_ACCOUNT_STAKE = 16239,       // "Premie"
    IDS_ACCOUNT_SUM = 16240,         // "Tot."
    IDS_PRIZES_PAID = 16241,         // "Prem ut"
    IDS_ACCOUNT_TEAMS = 16243,       // "Lagskyting"
    IDS_ACCOUNT_COMBINED = 16244,    // "Sammensatt"
    IDS_PAYMENT_LIST = 16245,        // "Betalingsliste"
    IDS_PRIZE_SUM = 16246,           // "Premiesum"

    // The main frame's navigation tree and its exchange pane.
    IDS_TREE_TEAMS = 19100,          // " Lagskyting", the branch of team shootings (the blank sorts it first)
    IDS_EXCH_ACTIVE = 16804,         // "Aktiv": this computer reads the exchange
    IDS_EXCH_PASSIVE = 16805,        // "Passiv"
    IDS_EXCH_LAST_RELAY = 16817,     // "Skudd lagt inn for lag:", before the relay and the event

    // The query box: the program's name as its default title, the answer
    // buttons' labels and the questions the forms ask with it.
    IDS_BVRES = 128,
    IDS_BUTTON_CANCEL = 10002,      // "&Avbryt"
    IDS_BUTTON_NEW = 10003,         // "&Ny"
    IDS_BUTTON_REMOVE = 10004,      // "&Fjern"
    IDS_BUTTON_CHANGE = 10007,      // "&Endre"
    IDS_BUTTON_CONTINUE = 10010,    // "&Fortsett"
    IDS_BUTTON_SWAP = 10011,        // "&Bytt"
    IDS_ASK_CHANGE_SHOOTER = 15750, // a typed start number that has a shooter
    IDS_TARGET_OCCUPIED = 15753,    // pasting onto a target that has a shooter
    IDS_NAMES_ONLY = 15754,         // copy and delete move names, never results
    IDS_ASK_REMOVE_CLUB = 15914,

    // The main frame, its tab strips, its tool bar and the about box. A tool
    // button's text has the command's id: the status prompt, a line break and
    // the tip.
    IDS_ABOUT_VERSION = 10014,    // "BVRes versjon 7.27"
    IDS_ABOUT_NOTICE = 10015,
    IDS_MAIN_TAB_FIRST = 10100,   // "&1. Påmelding" .. "&8. WEB"
    IDS_ADMIN_TAB_FIRST = 10160,  // "Organisasjoner" .. "Sikkerhetskopi"
    IDS_PRIZE_TAB_FIRST = 10200,  // "Klassevis" .. "Presseliste"
    IDS_APP_NAME = 57344,         // "BVRes"
    IDS_WORKER_NOT_STOPPED = 10090,  // status pane 1: the worker did not end in time

    // Value systems 0..11 are 14000 + code; electronic systems 0..4.
    IDS_VALUE_SYSTEM_FIRST = 14000,
    IDS_VALUE_SYSTEM_CHANGED = 14013,  // "Endret av bruker"
    IDS_ELECTRONIC_SYSTEM = 16823,     // the group's title
    IDS_EXCH_KME = 16854,
    IDS_EXCH_SIUS = 16855,

    // The event form: ranking rules 0..7 are 15350 + rule.
    IDS_RANKING_RULE_FIRST = 15350,
    // The results entry form: the captions of name, club, class and total,
    // then "Delsum 1".."Delsum 5", shown while no event is chosen.
    IDS_RES_NAME = 15500,
    IDS_RES_CLUB = 15501,
    IDS_RES_CLASS = 15502,
    IDS_RES_TOTAL = 15503,
    IDS_RES_SUBSUM_FIRST = 15504,
    // The competition choice dialog and the new competition's first page.
    IDS_COMP_CHOICE_TITLE = 10300,       // "Stevner"
    IDS_ASK_SWITCH_COMPETITION = 10303,
    IDS_ASK_CREATE_COMPETITION = 10304,
    IDS_COMPETITION_ACTIVE = 10305,
    IDS_ACTIVE_NOT_DELETED = 10306,
    IDS_ASK_DELETE_COMPETITION = 10307,
    IDS_NO_COMPETITION_CHOSEN = 10310,
    IDS_CHOOSE_ORGANISATION = 10311,
    IDS_COMP_COLUMN_NAME = 10350,
    IDS_COMP_COLUMN_DATE = 10351,
    IDS_COMP_COLUMN_ORG = 10352,
    IDS_COMP_COLUMN_FOLDER = 10353,
    IDS_NEW_COMP_TITLE = 10409,          // "Nytt stevne - Hoveddata"
    IDS_CLONE_NOTICE = 10415,            // what an older competition's copy must have looked at

    // The event page "Nytt stevne - Hold" and its value-system dialog.
    IDS_NO_FINAL_IN_PROGRAM = 10312,    // a final asked for a program without one
    IDS_VALUE_SYSTEM_ALL = 10313,       // "Verdisystem for alle serier"
    IDS_NO_PROGRAM_CHOSEN = 10315,      // the value systems asked for without a program
    IDS_PROGRAM_BEFORE_FINAL = 10316,   // a final asked for before a program
    IDS_PAGE_CANCEL = 10400,            // "&Avbryt"
    IDS_PAGE_BACK = 10401,              // "&Tilbake"
    IDS_PAGE_NEXT = 10402,              // "&Neste"
    IDS_PAGE_FINISH = 10403,            // "&Ferdig", on the last stand
    IDS_PAGE_PROGRAM = 10407,           // "Skyteøvelse"
    IDS_PAGE_FINAL = 10408,             // "Finale til slutt"
    IDS_PAGE_TITLE = 10410,             // "Nytt stevne - Hold"
    IDS_CHANGE_VALUE_SYSTEM = 10412,    // the page's button and the dialog's caption
    IDS_PAGE_STATIONS = 10413,          // "Antall hold"
    IDS_PAGE_RANKING_STATIONS = 10414,  // "Antall ranghold"
    // The person register form.
    IDS_PERSON_ORG_LABEL = 18800,     // "Organisasjon"
    IDS_PERSON_NEW = 18801,           // "Ny"
    IDS_PERSON_REMOVE = 18802,        // "Fjern"
    IDS_PERSON_COUNT = 18803,         // "skyttere", after the number of rows
    IDS_PERSON_CLEAN = 18804,         // "Rensk personbase"
    IDS_PERSON_MERGE = 18805,         // "Fjern duplikater"
    IDS_PERSON_OLD = 18806,           // "Fjern gamle - ikke brukt siden"
    IDS_PERSON_COLUMN_FIRST = 18850,  // the grid's five headers
    // The find-and-swap dialog.
    IDS_FIND_TITLE = 18909,         // "Søk etter skytter"
    IDS_FIND_SEARCH = 18911,        // the search button
    IDS_FIND_COLUMN_FIRST = 18912,  // the result list's seven headers
    IDS_FIND_SWAP = 18923,          // the swap button
    IDS_FIND_INFO = 18930,          // a swap moves entries only
    IDS_SWAP_QUESTION = 18931,      // "Vil du bytte skytterne:"
    // The prize tab's ranking forms and press list: labels and column headers.
    IDS_PRESS_COLUMN_FIRST = 16750,  // "Aktiv", "Øvelse", "Liste", the places
    IDS_RANK_GROUP_CAPTION = 19000,  // "Premiegruppe"
    IDS_RANK_GRID_CAPTION = 19001,   // "Rangert liste"
    IDS_RANK_COLUMN_FIRST = 19002,   // the ranked shooters' ten headers
    IDS_RANK_GROUP_COLUMN = 19020,   // the prize lists' one header
    IDS_TEAMRANK_COLUMN_FIRST = 19500,  // the ranked teams' five headers
    // The data check dialog "Kontroller data".
    IDS_VERIFY_RELAY_LIMIT = 16900,   // "Til og med lag:"
    IDS_VERIFY_AGAIN = 16901,         // "Oppdater"
    IDS_VERIFY_COLUMN_FIRST = 16902,  // the findings' four headers
    // The team entries form.
    IDS_TEAM_MEMBER_COLUMN_FIRST = 19200,  // the member grid's seven headers
    IDS_TEAM_NAME_LABEL = 19250,           // "Navn på laget"
    IDS_TEAM_COUNT_LABEL = 19251,          // "Antall"
    IDS_TEAM_SUM_LABEL = 19252,            // "Sum"
    IDS_TEAM_REPRESENTS_LABEL = 19253,     // "Representerer"
    IDS_TEAM_NEW = 19254,                  // "Nytt lag"
    IDS_TEAM_REMOVE = 19255,               // "Fjern lag"
    // The file name dialog "Filnavn".
    IDS_FILE_NAME_MISSING = 19400,  // OK without a name
    IDS_FILE_NAME_TITLE = 19401,
    IDS_FILE_TEXT_FILE = 19600,     // "Tekstfil": semicolon text
    IDS_FILE_HEADER = 19601,
    IDS_FILE_FOOTER = 19602,
    IDS_FILE_COMPACT = 19603,
    IDS_FILE_HTML = 19604,
    // The prize forms: class prize lists, combined lists and team prizes.
    IDS_PRIZE_YES = 10000,                 // "Ja"
    IDS_PRIZE_NO = 10001,                  // "Nei"
    IDS_PRIZE_CLASS_HEADER_FIRST = 16300,  // "Serie" .. "Ekskluder fra oppgjør"
    IDS_PRIZE_CLASS_NEW = 16350,
    IDS_PRIZE_CLASS_REMOVE = 16351,
    IDS_PRIZE_KIND_FIRST = 16400,          // "Ingen", "Gjenstander", "Penger"
    IDS_PRIZE_ORDER_FIRST = 16450,         // "Alfabetisk", "Sluttsum", "Rangert"
    IDS_PRIZE_GROUP_NEW = 16500,
    IDS_PRIZE_GROUP_REMOVE = 16501,
    IDS_PRIZE_PLACE_NEW = 16502,
    IDS_PRIZE_PLACE_REMOVE = 16503,
    IDS_PRIZE_LIST_COLUMN_FIRST = 16510,   // "Plass nr." .. "Merknader", list column codes 1..12
    IDS_PRIZE_PORTRAIT = 16530,            // "Stående"
    IDS_PRIZE_LANDSCAPE = 16531,           // "Liggende"
    IDS_PRIZE_GROUP_HEADER_FIRST = 16600,  // "Navn" .. "Ekskluder fra oppgjør"
    IDS_PRIZE_PLACE_HEADER = 16700,        // "Plass"
    IDS_PRIZE_NAME_HEADER = 16701,         // "Premienavn"
    IDS_TEAM_PRIZE_FEE = 19300,            // "Innskudd"
    IDS_TEAM_PRIZE_ORDER = 19301,          // "Rangering"
    IDS_TEAM_PRIZE_NEW = 19302,
    IDS_TEAM_PRIZE_REMOVE = 19303,
    IDS_TEAM_PRIZE_PLACE_HEADER = 19350,   // "Nr"
    IDS_TEAM_PRIZE_NAME_HEADER = 19351,    // "Premienavn"
};

// The maker's web address, at the foot of every printed list and in the list
// files and web pages.
inline constexpr const char* kMakerWebAddress = "www.brevandi.no";

// The text of the id; empty for an id the program does not have.
std::string ResString(int id);

// Texts the data objects give back to the screens without an id of their own.
std::string TextDeleteTeamsFirst();
std::string TextImportNotForOrg();    // no club list import for the organisation
// The results entry form's status texts.
std::string TextResultsLocked();      // the relay's results are locked
std::string TextShotWritten();
std::string TextShotWriteFailed();
std::string TextShotOrder();          // a shot breaks the event's order rule   // an event with numbered relays is not deleted

// Printing and the preview.
std::string TextPrintDocumentName();  // every printout's name in the print queue
std::string TextPreviewCaption();     // the preview window's caption
std::string TextCannotStartPrint();   // the printer would not start the document
std::string TextPrintFailed();        // the printer gave up half-way

// The upload could not reach the server, or the server refused the login.
std::string TextFtpConnectFailed();
// The upload could not go into a folder on the server, nor make it: the
// message of the step (IDS_FTP_FOLDER_ERROR, IDS_FTP_MAKE_FOLDER_ERROR)
// with the server, the folder, what the server answered and what to do.
std::string TextFtpFolderFailed(int messageId, const std::string& server, const std::string& folder,
                                const std::string& answer);

// The event form and its sub-event dialog.
std::string TextRemoveShootersFirst();  // a narrower target range would leave entries outside it
std::string TextSubEventTooLong();      // the ticked parts need more code bytes than a setting holds
// The day and relay forms of the set-up.
std::string TextDayInUse();             // another day of the event has the date chosen
std::string TextDeleteShootersFirst();  // a relay with shooters is not deleted
// The competition form's refusals of a code table entry.
std::string TextAlreadyExists();      // another entry has that code, letter case aside
std::string TextCategoryOneLetter();  // a category's code is one letter
// The club register form's refusals of a typed club number.
std::string TextClubNumberZero();
std::string TextClubNumberOutOfRange();  // a number the register's 16-bit key cannot hold
// The backup form: the restore's messages and questions, and what it says
// when a backup or a restore could not be done whole.
std::string TextNotValidZip();
std::string TextAskRestoreNewFolder();  // Yes: a new competition folder, No: the archive's own
// A restore "into the same competition" whose archive holds another one:
// the archive's file, its competition (number 0: not known) and name, and
// the competition of the folder it would replace.
std::string TextAskReplaceOtherCompetition(const std::string& archiveFile, int archivedNumber,
                                           const std::string& archivedName, int targetNumber,
                                           const std::string& targetName, bool targetOpen);
std::string TextAskActivateRestored();
std::string TextNoFreeCompetitionFolder();
std::string TextRestoreWorkerRunning();  // the worker did not end: nothing restored
std::string TextBackupMemberFailed();    // followed by the file's name; no archive written
std::string TextBackupNotWritten();
// An archive refused as a whole, and why (one of the reasons below; names
// are the archive's entries).
std::string TextRestoreRefused(const std::string& why);
std::string TextRestoreWhyEmpty();
std::string TextRestoreWhyUnreadableName();
std::string TextRestoreWhyUnsafe(const std::string& name);
std::string TextRestoreWhySameFile(const std::string& earlier, const std::string& name);
std::string TextRestoreWhySpecial(const std::string& name);     // a link, device or pipe
std::string TextRestoreWhyEncrypted(const std::string& name);
std::string TextRestoreWhyTooLarge(const std::string& name);
std::string TextRestoreWhyDamaged(const std::string& name);     // its data fails its checksum
std::string TextRestoreWhyNoRoom(uint64_t bytes);               // what the unpacking needs, in whole MB
std::string TextRestoreWhyNotWritten(const std::string& name);  // could not be unpacked beside the competitions
std::string TextRestoreWhyNotDataFile(const std::string& name); // does not open as the program's file
std::string TextRestoreWhyNewerFile(const std::string& name);   // a newer program's file
std::string TextRestoreWhyNoCompetitionFile();                  // competition files without Comp.bvc
std::string TextRestoreWhyNothing();                            // neither a competition nor a register
// bvtool unzip, in the restore's words where they fit: an archive not
// unpacked and why, the folder as it was.
std::string TextUnzipRefused(const std::string& why);
// What the folder holds at an entry's place: a folder where its file goes,
// or a file where its folder goes.
std::string TextUnzipWhyInTheWay(const std::string& name, const std::string& folder);
// An entry that is a file, and another that lies in a folder of its name.
std::string TextUnzipWhyFileAndFolder(const std::string& file, const std::string& inside);
// The folder made anew could not take the old one's place.
std::string TextUnzipWhyNotReplaced(const std::string& folder);
// The folder to be made anew is where the tool works, or holds it.
std::string TextUnzipWhyWorkingFolder(const std::string& folder);
// The archive's own folder exists and is no competition's: nothing replaced.
std::string TextRestoreNotCompetitionFolder(const std::string& folder);
// The competition could not take its folder's place: it is as it was.
std::string TextRestoreNotReplaced();
// The restore's last word where it stopped the exchange with the range and
// no competition was opened again since.
std::string TextExchangeStoppedByRestore();
// The prize forms: a prize list about to be removed.
std::string TextAskRemovePrize();
// The team entries form: "Fjern lag" on the team of that name.
std::string TextAskRemoveTeam(const std::string& team);
// The team shooting definition form: a definition with teams is not deleted.
std::string TextDeleteTeamsBeforeDefinition();
// The team entries form: the shooter picked for a slot stands in a team of
// the same team shooting already (put there from elsewhere meanwhile).
std::string TextMemberInOtherTeam(const std::string& shooter, const std::string& team);
// The team entries form: the shooter typed or picked for a slot is already
// in slot `slot` of the same team.
std::string TextMemberInThisTeam(const std::string& shooter, int slot);
// "Slett skytter" on a place whose card has no shots, asked under the
// shooter's name.
std::string TextAskDeleteShooter();
// The shoot-off form: the event's prize lists it does not offer, each as
// "<name> (<share>)", and why.
std::string TextListsNotForShootOff(const std::vector<std::string>& lists);
// The same for the status pane, short enough for its width on a small
// screen: the lists by name while they are few and short, else how many;
// the why is the list's tip.
std::string TextListsNotForShootOffShort(const std::vector<std::string>& lists);
// The shoot-off form: a shoot-off typed for a shooter whose place the score
// decided (no other row shares it).
std::string TextNoTieForShootOff(const std::string& shooter);
// The team entries form: what was typed into a member slot (a start number,
// or a name where no shooter fits the slot) is no shooter the slot takes.
std::string TextNoMemberFits(const std::string& typed);
// The exchange form and its media dialog.
std::string TextFieldEmpty();         // a field that must have a value was left empty
std::string TextBadPrefix();          // a file prefix the range system cannot take
std::string TextMediaWriteFailed();   // a file could not be copied to the removable medium
// The organisation form.
std::string TextElementLocked();          // a built-in organisation, for an ordinary organiser
std::string TextOrgNumberOutside();       // an organisation's ID outside 1..255
std::string TextItemNumberOutside();      // a list entry's ID outside 1..65535
std::string TextOrgFileMissing();         // no Org.txt to import
// The import ended at a line it could not read: why, and what was stored.
std::string TextOrgImportStopped(int line, const std::string& why, int written);
// The import was stopped after a line (the program is to end).
std::string TextOrgImportQuit(int line, int written);
// The register could not be written after a line.
std::string TextOrgImportFailed(int line, int written);
std::string TextOrgImported(int written, const std::string& path);
std::string TextOrgFileTooLarge(const std::string& path, const std::string& size, const std::string& limit);
std::string TextOrgImporting(int percent);
// The register written to Org.txt: how many lines and where (the path in
// Windows-1252), none to write, or the file not written.
std::string TextOrgExported(int lines, const std::string& path);
std::string TextOrgNothingToExport();
std::string TextOrgExportFailed(const std::string& path);

// ---- The shooter import and the club list imports: what they tell the
// office (the files and folders named as the user sees them).
// A file larger than an import takes: nothing read.
std::string TextImportTooLarge(const std::string& file, const std::string& size, const std::string& limit);
// The frame's message pane while the shooter import reads and stores.
std::string TextImportReading(int percent);
// With the file's line being stored, once there is one.
std::string TextImportStoring(int percent, int line = 0);
// The import was stopped (the program was asked to end) after the line.
std::string TextImportStopped(int line);
// The shooter import's end: rows stored and left out, and where the log is
// (logWritten false: the log could not be made).
std::string TextImportSummary(int stored, int skipped, const std::string& log, bool logWritten);
// The last line of an import log that stopped writing at its limit.
std::string TextImportLogFull(int more);
// What is lost while the range's shots of the corrected cards (Range1.bvd)
// cannot be read.
std::string TextRangeShotsLost(const std::string& file);
// The club list imports.
std::string TextClubListMissing(const std::string& file, const std::string& folder);
std::string TextClubListTooLarge(const std::string& file, const std::string& folder, const std::string& size,
                                 const std::string& limit);
std::string TextClubListReadError(const std::string& file, const std::string& folder);
// A list in an encoding its names cannot be read from: UTF-8 mixed with
// Windows-1252, or UTF-16. The import's own words name the list as the
// text begins ("Foreningslisten NJFF.txt i mappen C:\BV"); EncodingRefusal
// (ImportSource.h) picks the text for every import.
std::string TextListMixed(const std::string& list);
std::string TextListUtf16(const std::string& list);
std::string TextClubListNamed(const std::string& file, const std::string& folder);
std::string TextOrgFileNamed(const std::string& path);
std::string TextImportFileNamed(const std::string& file);
std::string TextClubListMixed(const std::string& file, const std::string& folder);
std::string TextClubListUtf16(const std::string& file, const std::string& folder);
// The import stopped after a line (the program was asked to end). Stored
// counts the clubs now in the register from the list; replaced, the lines
// that repeated a club of a line above them and took its place.
std::string TextClubImportStopped(const std::string& file, const std::string& folder, int line, int stored,
                                  int skipped, int replaced = 0);
std::string TextClubListImporting(int percent);
std::string TextClubImportSummary(const std::string& file, const std::string& folder, int stored, int skipped,
                                  const std::string& log, bool logWritten, int replaced = 0);
// The log's line of a line that repeated a club of a line above it.
std::string TextClubLineReplaced(int line, int club, int earlier);

}  // namespace results
