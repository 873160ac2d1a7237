/*
 * Holds the program's user-facing texts: a table from resource ids to UTF-8 literals that
 * ResString searches, and functions that build sentences from literals and the caller's values.
 * Every literal with letters beyond ASCII passes through platform::Ansi, which by the table's note
 * hands it out in Windows-1252; purely ASCII literals are returned as they stand. Values the
 * caller passes in, such as file names, shooter names and server answers, are joined as they are.
 * Several texts are built from parts: a why clause inside a refusal frame, a list's name inside an
 * encoding refusal, a count inside a counted phrase.
 */
#include "results/data/ResStrings.h"

#include "platform/system/Codepage.h"


namespace results {
namespace {

// Ids come both as named IDS_ constants and as bare numbers; ResString treats them alike.
struct Entry {
    int id;
    const char* text;  // UTF-8 here, Windows-1252 when handed out
};

// ResString searches the table from the top, so row order would matter only for an id listed
// twice. The blank lines and comments group rows by the screen that uses them and mean nothing to
// the lookup.
constexpr Entry kTable[] = {
    {IDS_IMPORT_CANNOT_OPEN, "Får ikke åpnet fil for lesning"},
    {IDS_IMPORT_CANCELLED, "Import avbrutt !"},
    {IDS_NO_CLUB_LIST, "Finner ikke filen \"skytterlag.txt\""},
    {IDS_IMPORT_NO_LOG, "Klarer ikke å opprette logfil. Feil blir ikke logget!"},
    {IDS_NO_IMPORT_FILE, "Finner ikke filen for import"},
    {IDS_NEWER_VERSION, "Du må bruke en nyere BVRes på disse filene!!!"},
    {IDS_DAMAGED_FILE, "Filen er skadet og kan ikke leses:"},
    {IDS_NEWER_FILE, "Filen er laget av en nyere BVRes:"},
    {IDS_FILE_LEFT_ALONE, "BVRes skriver ikke i filen, og viser stevnet uten det som står i den."},
    {IDS_READ_ONLY_FILE, "BVRes har ikke lov til å skrive i filen:"},
    {IDS_READ_ONLY_ADVICE,
     "Det som står i filen vises, men kan ikke endres her. Gi brukeren skrivetilgang til filen (eller kopier "
     "stevnet på nytt uten skrivebeskyttelse), og start BVRes på nytt."},
    {IDS_LINKED_FILE, "Filen er en lenke, og BVRes følger ikke lenker i stevnets mapper:"},
    {IDS_LINK_ADVICE, "Legg selve filen i mappen i stedet for lenken, og start BVRes på nytt."},
    {IDS_NOT_A_FILE, "Noe annet enn en fil står i filens sted:"},
    {IDS_NOT_A_FILE_ADVICE, "Fjern det som står i filens sted, legg selve filen der, og start BVRes på nytt."},
    {IDS_NO_RIGHT_FILE, "BVRes har ikke rett til å lese filen:"},
    {IDS_NO_RIGHT_ADVICE, "Gi brukeren rett til å lese og skrive filen, og start BVRes på nytt."},
    {IDS_RESTORE_ADVICE,
     "Les inn en sikkerhetskopi av stevnet (6. Administrasjon, Sikkerhetskopi), eller rett filen og start BVRes "
     "på nytt."},
    {13100, "Mandag"},
    {13101, "Tirsdag"},
    {13102, "Onsdag"},
    {13103, "Torsdag"},
    {13104, "Fredag"},
    {13105, "Lørdag"},
    {13106, "Søndag"},
    {IDS_EXPORTED_TO, "Skyttere er eksportert til filen"},
    {IDS_IMPORT_TARGET_OUTSIDE,
     "Skivenummer på import er utenfor definisjonsområdet for en øvelse. Ja fortsetter importen, Nei avbryter."},
    {IDS_IMPORT_CLASS_OUTSIDE,
     "Klasse på en eller flere skyttere er utenfor lovlig klassesett for øvelse. Ja fortsetter importen, Nei "
     "avbryter."},
    {IDS_IMPORT_BOTH_OUTSIDE,
     "Skivenummer på import er utenfor definisjonsområdet for en øvelse, og klasse på en eller flere skyttere er "
     "ikke lovlig på øvelse.  Ja fortsetter importen, Nei avbryter."},
    {16200, "Statistikk"},
    {16201, "Deltagere"},
    {16202, "Stevneoppgjør"},
    {16203, "Bankgiro (A4)"},
    {16204, "Adresse etiketter"},
    {16205, "Presseliste (NST)"},
    {16206, "Opprop"},
    {16207, "Lagvis"},
    {16208, "Skytekort"},
    {16209, "Grafiske skytekort"},
    {16210, "Resultater klassevis"},
    {16211, "Resultater sammensatt"},
    {16212, "Resultatlister auto"},
    {16213, "Andre lister"},
    {16214, "Lagskyting"},
    {16215, "Kjøreplan"},
    {IDS_ORGANISER, "Arrangør"},
    {IDS_WRITE_ERROR, "Error writing to file. Check filename, '/' not allowed"},
    {IDS_CLASS_WORD, "Klasse"},
    {IDS_SHOOT_OFF, "eo"},
    {IDS_TOTAL, "Totalt"},
    {IDS_ENTRY_LIST, "Påmeldingsliste"},
    {IDS_RELAY_WORD, "Lag"},
    {IDS_TARGET_WORD, "Skive"},
    {IDS_STATISTICS, "Statistikk"},
    {IDS_NOT_SHOT, "Ikke skutt"},
    {IDS_SHOT, "Skutt"},
    {IDS_TIME_SCHEDULE, "Tidsplan"},
    {IDS_NO_LIST_DATA, "Fant ingen data for rapport!"},

    {IDS_EMPTY_RELAYS, "Fant ingen skyttere!\nSkal tomme lister skrives ut?"},
    {IDS_CARD_LANGUAGE, "NO"},
    {IDS_RELAY_RESULTS, "Resultater lag"},
    {IDS_SERIES_HOLD, "Hold"},
    {IDS_TEAM_SHOOTING, "Lagskyting"},
    {IDS_PRESS_LIST, "Presseliste"},
    {IDS_CHAMPIONSHIP, "Mesterskap"},
    {IDS_MAIN_EVENT, "Hovedskyting"},
    {IDS_SERIES_PHOLD, "P.hold"},
    {IDS_SERIES_H, "H"},
    {IDS_ROLL_CALL, "Oppropsliste lag"},
    {IDS_SHOOTING_TIME, "Skytetid"},
    {IDS_CARD_DECIMAL, ","},
    {IDS_CARD_DOCUMENT, "Skytekort fra BVRes"},
    {IDS_CARD_SERIES, "Serie"},
    {IDS_CARD_SUM, "Sum"},
    {IDS_CARD_TARGET, "Skive"},
    {IDS_CARD_RELAY, "Lag"},
    {IDS_CARD_START_NR, "Startnr."},
    {IDS_LABELS_DOCUMENT, "Etiketter"},
    {IDS_GIRO_DOCUMENT, "Giro"},
    {IDS_GIRO_TITLE, "Stevneoppgjør"},

    {IDS_VERIFY_NO_SHOOTER, "Mangler skytter - resultat funnet"},
    {IDS_VERIFY_NO_RESULT, "Manger resultat - skytter funnet"},
    {IDS_VERIFY_RESULT_OUTSIDE, "Resultat funnet utenfor lovlig område"},
    {IDS_VERIFY_SHOOTER_OUTSIDE, "Skytter funnet utenfor lovlig område"},
    {IDS_VERIFY_BAD_CLASS, "Ugyldig klasse eller klasse mangler"},
    {IDS_VERIFY_NO_CLUB, "Forening er ikke registrert"},
    {IDS_VERIFY_BLANK_NAME, "Blankt navn"},
    {IDS_VERIFY_ROW_COUNT, "Antall feil"},
    {IDS_VERIFY_TITLE, "Kontroller data"},
    {IDS_VERIFY_SKIP_MISSING, "Ikke rapporter manglende resultat"},
    {IDS_VERIFY_ALSO_AT, "Startnr finnes også på:"},
    {IDS_VERIFY_SKIP_PAYMENT, "Ikke rapporter feil betaling"},
    {IDS_VERIFY_BAD_PAYMENT, "Feil betaling. Beløp= "},
    {IDS_VERIFY_SHOT_ORDER, "Feil rekkefølge på skudd i serie "},
    {IDS_VERIFY_LEVEL, "Velg kontrollnivå"},
    {IDS_WORD_SKUDD, "Skudd"},
    {IDS_WORD_HELMATCH, "Helmatch"},
    {IDS_WORD_HURTIG, "Hurtig"},
    {IDS_WORD_FINALE, "Finale"},
    {IDS_WORD_UTVIDET, "Utvidet"},
    {IDS_RESULT_CLASS, "Klasse"},
    {IDS_PRIZE_LIST, "Premieliste"},
    {IDS_MONEY_PREFIX, "Kr"},
    {IDS_OBJECT_PRIZE, "Gjenstand"},
    {IDS_GIFT_PRIZE, "Gave"},
    {IDS_MATCH_PRONE, "Ligg"},
    {IDS_MATCH_STANDING, "Stå"},
    {IDS_MATCH_KNEELING, "Kne"},
    {IDS_WORD_HALVMATCH, "Halvmatch"},
    {IDS_COMPETITION_DATE, "Stevnedato"},
    {IDS_COMPETITION_NUMBER, "Stevne nr."},
    {IDS_JUDGES, "Dommere"},
    {IDS_PROGRAMME, "Program"},
    {IDS_SETTLEMENT_SHEET, "Oppgjørsark"},
    {IDS_ACCOUNT_COUNT, "Ant"},
    {IDS_ACCOUNT_FEE, "Innsk"},
    {IDS_ACCOUNT_STAKE, "Premie"},
    {IDS_ACCOUNT_SUM, "Tot."},
    {IDS_PRIZES_PAID, "Prem ut"},
    {IDS_ACCOUNT_TEAMS, "Lagskyting"},
    {IDS_ACCOUNT_COMBINED, "Sammensatt"},
    {IDS_PAYMENT_LIST, "Betalingsliste"},
    {IDS_PRIZE_SUM, "Premiesum"},
    {16811, "skyttere lest inn fra ulike lag"},
    {16812, "skyttere lest inn fra lag"},
    {16813, "skyttere lagt ut for ulike lag"},
    {16814, "skyttere lagt ut for lag"},
    {16816, "Skuddverdier er endret på "},
    {16819, "Skudd fjernet på:"},
    {16824, "Håndrettet kort overskrevet fra skiva:"},
    {16825, "For stor fil, ikke lest:"},
    {16826, "Skudd i serier øvelsen ikke har, ikke lagret på"},
    {16827, "Lenke, verken lest eller skrevet:"},

    {IDS_FTP_FOLDER_ERROR, "Feil med tilgang til folder på ftp server"},
    {IDS_FTP_TRANSFER_ERROR, "Feil med overføring av fil - se bvlog.txt for detaljer"},
    {IDS_FTP_MAKE_FOLDER_ERROR, "Feil med opprettelse av mappe på ftp server"},
    {IDS_WEB_NO_ENTRIES, "Ingen deltagere"},
    {IDS_WEB_RELAY_RESULTS, "Resultater lag"},
    {IDS_WEB_NO_TEAM_RESULTS, "Ingen deltagere/resultat"},
    {IDS_WEB_RELAY_LISTS, "Lagvise lister"},
    {IDS_WEB_WRITE_ERROR, "Feil ved skriving til fil !"},
    {IDS_WEB_UPDATE, "Oppdater websider"},
    {IDS_WEB_PRIZE_WEB, "Generer premieweb"},
    {IDS_WEB_CARDS_ASK, "Webgenerering med grafiske skytekort krever mye av ressurser av maskinen. Vil du generere alikevel?"},

    // The main frame's navigation tree and its exchange pane.
    {IDS_TREE_TEAMS, " Lagskyting"},
    {IDS_EXCH_ACTIVE, "Aktiv"},
    {IDS_EXCH_PASSIVE, "Passiv"},
    {IDS_EXCH_LAST_RELAY, "Skudd lagt inn for lag:"},

    // The query box.
    {IDS_BVRES, "BVRes"},
    {IDS_BUTTON_CANCEL, "&Avbryt"},
    {IDS_BUTTON_NEW, "&Ny"},
    {IDS_BUTTON_REMOVE, "&Fjern"},
    {IDS_BUTTON_CHANGE, "&Endre"},
    {IDS_BUTTON_CONTINUE, "&Fortsett"},
    {IDS_BUTTON_SWAP, "&Bytt"},
    {IDS_ASK_CHANGE_SHOOTER, "Vil du endre skytteren på dette startnummeret?"},
    {IDS_TARGET_OCCUPIED, "Det er registrert en skytter på skiven!"},
    {IDS_NAMES_ONLY, "Klipp og lim funksjoner behandler bare navn.\r\n\r\nResultater endres ikke!"},
    {IDS_ASK_REMOVE_CLUB, "Vil du fjerne foreningen?"},

    // The main frame, its tab strips, its tool bar and the about box.
    {IDS_ABOUT_VERSION, "BVRes versjon 7.27"},
    {IDS_ABOUT_NOTICE, "Resultatprogram for elektroniske skiver"},
    {10100, "&1. Påmelding"},
    {10101, "&2. Resultat"},
    {10102, "&3. Rapport"},
    {10103, "&4. Oppsett"},
    {10104, "&5. Premiering"},
    {10105, "&6. Administrasjon"},
    {10106, "&7. Elektronikk"},
    {10107, "&8. WEB"},
    {10160, "Organisasjoner"},
    {10161, "Foreninger"},
    {10162, "Personer"},
    {10163, "Arrangør"},
    {10164, "Sikkerhetskopi"},
    {10200, "Klassevis"},
    {10201, "Sammensatt"},
    {10202, "Lagskyting"},
    {10203, "Omskyting/Gavepremie"},
    {10204, "Omskyting lag"},
    {10205, "Presseliste"},
    {32792, "Oppdater data\nOppdater"},
    {32793, "Søk etter en skytter\nSøk"},
    {32794, "Kontroller data for stevne eller øvelse\nKontroll"},
    {32783, "Velg stevne eller opprett nytt stevne\nStevne"},
    {32791, "Skriv ut lister automatisk ihht. oppsett\nUtskrift"},
    {32795, "Lag sikkerhetskopi\nSikkerhetskopi"},
    {57635, "Klipp ut det merkede og legg det på utklippstavlen\nKlipp ut"},
    {57637, "Lim inn fra utklippstavlen\nLim inn"},
    {57634, "Kopier det merkede til utklippstavlen\nKopier"},
    {IDS_APP_NAME, "BVRes"},
    {IDS_WORKER_NOT_STOPPED, "Bakgrunnsjobben stoppet ikke - se bvlog.txt"},

    // Value systems and electronic systems, shared by the set-up dialogs.
    {14000, "ISSF Heltall"},
    {14001, "ISSF Desimal"},
    {14002, "DFS Heltall"},
    {14003, "DFS desimal"},
    {14004, "Elg Heltall"},
    {14005, "Elg Desimal"},
    {14006, "1-11"},
    {14007, "Felt (Treff/Inner)"},
    {14008, "Felt (Treff)"},
    {14009, "Tid (Felthurtig)"},
    {14010, "Poenghold"},
    {14011, "Treff (Stangskyting)"},
    {IDS_VALUE_SYSTEM_CHANGED, "Endret av bruker"},
    {IDS_ELECTRONIC_SYSTEM, "Elektronikksystem"},
    {16851, "Q-NET"},
    {16852, "BV2000"},
    {16853, "Ikke elektronikk"},
    {IDS_EXCH_KME, "KME"},
    {IDS_EXCH_SIUS, "Siusdata"},

    // The event form's ranking rules.
    {15350, "DFS Tierregel"},
    {15351, "ISSF Seriesum + Tier"},
    {15352, "ISSF Pistol 25m"},
    {15353, "NJFF Elgbane"},
    {15354, "DFS Felt"},
    {15355, "Tid"},
    {15356, "NJFF Jaktfelt"},
    {15357, "NSF Feltpistol"},
    // The results entry form.
    {IDS_RES_NAME, "Navn"},
    {IDS_RES_CLUB, "Forening"},
    {IDS_RES_CLASS, "Klasse"},
    {IDS_RES_TOTAL, "Totalsum"},
    {15504, "Delsum 1"},
    {15505, "Delsum 2"},
    {15506, "Delsum 3"},
    {15507, "Delsum 4"},
    {15508, "Delsum 5"},

    // The entries form's column headers.
    {15701, "Skive"},
    {15702, "S.Nr"},
    {15703, "Bib Nr"},
    {15704, "Navn"},
    {15705, "Forening"},
    {15706, "Klasse"},
    {15707, "Kateg."},
    {15708, "Bet."},
    {15709, "Start"},
    {15710, "Merknader"},
    // The competition choice dialog and the new-competition wizard's first page.
    {IDS_COMP_CHOICE_TITLE, "Stevner"},
    {10301, "Nytt stevne"},
    {10302, "Velg stevne"},
    {IDS_ASK_SWITCH_COMPETITION, "Vil du bytte stevne?"},
    {IDS_ASK_CREATE_COMPETITION, "Vil du opprette et nytt stevne?"},
    {IDS_COMPETITION_ACTIVE, "Dette stevnet er aktivt"},
    {IDS_ACTIVE_NOT_DELETED, "Dette stevnet er aktivt og kan ikke slettes!\nAktiver et annet stevne først."},
    {IDS_ASK_DELETE_COMPETITION,
     "Er du sikker på at du vil slette dette stevnet?\n\nData fra dette stevnet blir fjernet permanent!"},
    {10308, "Fjern stevne"},
    {10309, "Kopier stevneoppsett"},
    {IDS_NO_COMPETITION_CHOSEN, "Stevne er ikke valgt!"},
    {IDS_CHOOSE_ORGANISATION, "Organisasjon må velges!"},
    {IDS_COMP_COLUMN_NAME, "Stevnenavn"},
    {IDS_COMP_COLUMN_DATE, "Dato"},
    {IDS_COMP_COLUMN_ORG, "Organisasjon"},
    {IDS_COMP_COLUMN_FOLDER, "Katalog"},
    {10404, "Stevnenavn"},
    {10406, "Organisasjon"},
    {IDS_NEW_COMP_TITLE, "Nytt stevne - Hoveddata"},
    {10411, "Antall hold"},
    {IDS_CLONE_NOTICE, "NB!\nDersom stevneoppsett kopieres fra tidligere versjoner (5.x eller tidligere) \nmå oppsett "
                       "av premiering, presseliste etc gjennomgås grunnet ny funksjonalitet i programmet"},
    {10500, "Nasjonale klasser"},
    {10501, "Internasjonale klasser"},
    {10502, "Skyttere representerer nasjon"},
    {10503, "Skyttere representerer klubb"},

    // The event page "Nytt stevne - Hold" and its value-system dialog (whose
    // row words are "Serie" and "Hold" above); "&Avbryt" and "&Neste" serve
    // the wizard's first page too.
    {IDS_NO_FINAL_IN_PROGRAM, "Programmet har ikke finale til slutt!"},
    {IDS_VALUE_SYSTEM_ALL, "Verdisystem for alle serier"},
    {IDS_NO_PROGRAM_CHOSEN, "Ingen skyteøvelse valgt!"},
    {IDS_PROGRAM_BEFORE_FINAL, "Velg skyteøvelse før avsluttende finale"},
    {IDS_PAGE_CANCEL, "&Avbryt"},
    {IDS_PAGE_BACK, "&Tilbake"},
    {IDS_PAGE_NEXT, "&Neste"},
    {IDS_PAGE_FINISH, "&Ferdig"},
    {IDS_PAGE_PROGRAM, "Skyteøvelse"},
    {IDS_PAGE_FINAL, "Finale til slutt"},
    {IDS_PAGE_TITLE, "Nytt stevne - Hold"},
    {IDS_CHANGE_VALUE_SYSTEM, "Endre verdisystem"},
    {IDS_PAGE_STATIONS, "Antall hold"},
    {IDS_PAGE_RANKING_STATIONS, "Antall ranghold"},

    // The person register form.
    {IDS_PERSON_ORG_LABEL, "Organisasjon"},
    {IDS_PERSON_NEW, "Ny"},
    {IDS_PERSON_REMOVE, "Fjern"},
    {IDS_PERSON_COUNT, "skyttere"},
    {IDS_PERSON_CLEAN, "Rensk personbase"},
    {IDS_PERSON_MERGE, "Fjern duplikater"},
    {IDS_PERSON_OLD, "Fjern gamle - ikke brukt siden"},
    {18850, "Bib nr."},
    {18851, "Skytternavn"},
    {18852, "Forening"},
    {18853, "Klasse"},
    {18854, "Sist brukt"},

    // The find-and-swap dialog "Søk etter skytter".
    {IDS_FIND_TITLE, "Søk etter skytter"},
    {IDS_FIND_SEARCH, "Søk"},
    {18912, "S.nr."},
    {18913, "Øvelse"},
    {18914, "Lag"},
    {18915, "Skive"},
    {18916, "Navn"},
    {18917, "Forening"},
    {18918, "Klasse"},
    {IDS_FIND_SWAP, "Bytt skyttere"},
    {IDS_FIND_INFO, "Bytt skyttere gjelder kun påmelding.\r\nResultater byttes ikke!!"},
    {IDS_SWAP_QUESTION, "Vil du bytte skytterne:\n\n"},

    // The press list, the ranking form and the team ranking form.
    {16750, "Aktiv"},
    {16751, "Øvelse"},
    {16752, "Liste"},
    {16753, "Antall i presselisten (99 -> alle)"},
    {IDS_RANK_GROUP_CAPTION, "Premiegruppe"},
    {IDS_RANK_GRID_CAPTION, "Rangert liste"},
    {19002, "Nr."},
    {19003, "Omsk"},
    {19004, "Omsk.res"},
    {19005, "Navn"},
    {19006, "Klasse"},
    {19007, "Kat."},
    {19008, "Poeng"},
    {19009, "Beløp"},
    {19010, "Gave"},
    {19011, "Premie"},
    {IDS_RANK_GROUP_COLUMN, "Premiegruppe"},
    {19500, "Nr."},
    {19501, "Omsk"},
    {19502, "Lagets navn"},
    {19503, "Poeng"},
    {19504, "Premie"},

    // The data check dialog "Kontroller data"; its other texts are the
    // check's own above.
    {IDS_VERIFY_RELAY_LIMIT, "Til og med lag:"},
    {IDS_VERIFY_AGAIN, "Oppdater"},
    {16902, "Øvelse"},
    {16903, "Lag"},
    {16904, "Skive"},
    {16905, "Feilbeskrivelse"},
    // The report form "&3. Rapport": its labels, buttons and boxes, its checks
    // and, last, ours for category letters the request has no room for.
    {11008, "Ugyldig verdi på lag!"},
    {11009, "Ugyldig verdi på skive!"},
    {11010, "Ingen serier er valgt!"},
    {11011, "Ingen klasser er valgt!"},
    {11022, "Får ikke lest aktiv mappe. Prøv igjen"},
    {11023, "Får ikke lastet parametere, prøv igjen."},
    {11024, "Klarer ikke å lage mappe for utskrifter!"},
    {11036, "Lagsarkene kommer ut som egne filer.\nNavnet på filene er lagsnavnet."},
    {16100, "Fra lag"},
    {16101, "Til lag"},
    {16102, "Fra skive"},
    {16103, "Til skive"},
    {16104, "Forhåndsvisning"},
    {16105, "Skriv ut"},
    {16106, "Til fil"},
    {16107, "Ant serier per side (max)"},
    {16108, "Svart sikteblink"},
    {16115, "Kategori"},
    {16116, "Serie"},
    {16117, "Felles liste"},
    {16118, "Kontroller data"},
    {16119, "Begrens til"},
    {16150, "Alle"},
    {16151, "10 på topp"},
    {16152, "20 på topp"},
    {16222, "Komplett finaleliste med alle deltagere"},
    {16262, "Oppgjørsark for de forskjellige lagene som egne filer med lagsnavnet som filnavn. Det gjelder også "
            "betalingsliste og regnskap. Gjelder kun ved skriving til fil."},
    {16263, "Splitter utskriften i en fil per forening, og det opprettes en fil \"Oppgjorlink.htm\" eller "
            "\"Deltagere.htm\" med linker til alle foreningers egen side . Gjelder kun ved skriving til fil."},
    {16283, "Oppropsliste med felt for føring av resultater"},
    {16290, "Skriftstørrelse"},
    {16292, "Epost adresser til fil (email.txt under kontor)"},
    {16293, "Etiketter til lag uten registrert e-post adresse"},
    {16294, "Tid og protest tid på utskrift"},
    {16296, "For mange kategorier er valgt (høyst 31 bokstaver)!"},

    // The team entries form.
    {19200, "Nr"},
    {19201, "Hold"},
    {19202, "Skytter"},
    {19203, "Forening"},
    {19204, "Klasse"},
    {19205, "Kat"},
    {19206, "Sum"},
    {IDS_TEAM_NAME_LABEL, "Navn på laget"},
    {IDS_TEAM_COUNT_LABEL, "Antall"},
    {IDS_TEAM_SUM_LABEL, "Sum"},
    {IDS_TEAM_REPRESENTS_LABEL, "Representerer"},
    {IDS_TEAM_NEW, "Nytt lag"},
    {IDS_TEAM_REMOVE, "Fjern lag"},

    // The file name dialog "Filnavn".
    {IDS_FILE_NAME_MISSING, "Legg inn filnavn eller trykk avbryt"},
    {IDS_FILE_NAME_TITLE, "Filnavn"},
    {IDS_FILE_TEXT_FILE, "Tekstfil"},
    {IDS_FILE_HEADER, "Topptekst"},
    {IDS_FILE_FOOTER, "Bunntekst"},
    {IDS_FILE_COMPACT, "Kompakt liste"},
    {IDS_FILE_HTML, "HTML fil"},

    // The prize forms.
    {IDS_PRIZE_YES, "Ja"},
    {IDS_PRIZE_NO, "Nei"},
    {16300, "Serie"},
    {16301, "For hver klasse"},
    {16302, "Type"},
    {16303, "Innsk"},
    {16304, "Andel"},
    {16305, "Gave"},
    {16306, "Rang"},
    {16307, "Liste"},
    {16308, "Rapport def."},
    {16309, "Sideoppsett"},
    {16310, "Web def."},
    {16311, "Ekskluder fra oppgjør"},
    {IDS_PRIZE_CLASS_NEW, "Ny"},
    {IDS_PRIZE_CLASS_REMOVE, "Fjern"},
    {16400, "Ingen"},
    {16401, "Gjenstander"},
    {16402, "Penger"},
    {16450, "Alfabetisk"},
    {16451, "Sluttsum"},
    {16452, "Rangert"},
    {IDS_PRIZE_GROUP_NEW, "Ny"},
    {IDS_PRIZE_GROUP_REMOVE, "Fjern"},
    {IDS_PRIZE_PLACE_NEW, "Ny"},
    {IDS_PRIZE_PLACE_REMOVE, "Fjern"},
    {16510, "Plass nr."},
    {16511, "Start nr."},
    {16512, "Navn"},
    {16513, "Forening"},
    {16514, "Klasse"},
    {16515, "Kategori"},
    {16516, "Skuddliste"},
    {16517, "Seriesum"},
    {16518, "Startsum"},
    {16519, "Totalsum"},
    {16520, "Premie"},
    {16521, "Merknader"},
    {IDS_PRIZE_PORTRAIT, "Stående"},
    {IDS_PRIZE_LANDSCAPE, "Liggende"},
    {16600, "Navn"},
    {16601, "Serie"},
    {16602, "Deltagere fra"},
    {16603, "Kateg."},
    {16604, "Type"},
    {16605, "Innsk"},
    {16606, "P.inskudd"},
    {16607, "Antall"},
    {16608, "Rang."},
    {16609, "Liste"},
    {16610, "Rapport def."},
    {16611, "Sideoppsett"},
    {16612, "Web def."},
    {16613, "Ekskluder fra oppgjør"},
    {IDS_PRIZE_PLACE_HEADER, "Plass"},
    {IDS_PRIZE_NAME_HEADER, "Premienavn"},
    {IDS_TEAM_PRIZE_FEE, "Innskudd"},
    {IDS_TEAM_PRIZE_ORDER, "Rangering"},
    {IDS_TEAM_PRIZE_NEW, "Ny"},
    {IDS_TEAM_PRIZE_REMOVE, "Fjern"},
    {IDS_TEAM_PRIZE_PLACE_HEADER, "Nr"},
    {IDS_TEAM_PRIZE_NAME_HEADER, "Premienavn"},
};

}  // namespace

// A linear search over the rows on every call, converting the matching text each time rather than
// keeping it.
std::string ResString(int id)
{
    // The first row whose id matches wins, so an id listed twice would always read as its earlier
    // text.
    for (const Entry& e : kTable)
        if (e.id == id)
            return platform::Ansi(e.text);
    // No row matched: the caller gets an empty string rather than an error, and a screen that
    // shows it shows nothing.
    return {};
}

// These two stand outside the table but are built the same way: each literal holds Norwegian
// letters, so it goes through Ansi.
std::string TextDeleteTeamsFirst() { return platform::Ansi("Alle lag må slettes først!"); }
std::string TextImportNotForOrg() { return platform::Ansi("Import ikke implementert for denne org."); }

// The results entry form's status texts, word for word as the office knows them.
std::string TextResultsLocked() { return platform::Ansi("Laget er låst forendring av resultater"); }
// Plain ASCII, so returned without Ansi; a letter such as å added here would need the Ansi call
// that TextShotOrder below makes.
std::string TextShotWritten() { return "Skrevet til fil"; }
std::string TextShotWriteFailed() { return "Feil ved skriving til fil"; }
std::string TextShotOrder() { return platform::Ansi("Feil i skuddrekkefølge!"); }

// The document name is ASCII and returned as is, while the preview caption holds ø and is
// converted.
std::string TextPrintDocumentName() { return "BVRes utskrift"; }
std::string TextPreviewCaption() { return platform::Ansi("BVRes forhåndsvisning"); }
// The print system's own words, as its dialogs speak them.
std::string TextCannotStartPrint() { return "Could not start print job."; }
std::string TextPrintFailed() { return "The print job could not be completed."; }

std::string TextFtpConnectFailed() { return platform::Ansi("Feil med tilkobling til ftp server"); }
// Opens with the table text of messageId, then adds the server, the folder and the server's answer
// as given. An id missing from the table leaves the text starting with a lone space.
std::string TextFtpFolderFailed(int messageId, const std::string& server, const std::string& folder,
                                const std::string& answer)
{
    // Example: with IDS_FTP_FOLDER_ERROR, server s and folder /web, the text begins "Feil med
    // tilgang til folder på ftp server s." followed by a blank line and "Mappe: /web".
    return ResString(messageId) + " " + server + platform::Ansi(".\n\nMappe: ") + folder +
           platform::Ansi("\nServeren svarte: ") + answer +
           platform::Ansi("\n\nKontroller at mappen er riktig skrevet under 6. Administrasjon, Arrangør, og at "
                          "brukeren har lov til å lage mapper og skrive filer der på serveren (spør den som driver "
                          "serveren). Websidene sendes på nytt ved neste oppdatering.");
}

// The event form and its sub-event dialog.
std::string TextRemoveShootersFirst() { return platform::Ansi("Fjern skytterne på disse skivene først!"); }
// Each of these returns a fixed sentence. Those with æ, ø or å are converted; "Dagen er allerede
// benyttet" below has none and is not.
std::string TextSubEventTooLong() { return platform::Ansi("For mange deler i deløvelsen - fjern noen!"); }
// The day and relay forms of the set-up.
std::string TextDayInUse() { return "Dagen er allerede benyttet"; }
std::string TextDeleteShootersFirst() { return platform::Ansi("Alle skyttere må slettes først!"); }
// The competition form.
std::string TextAlreadyExists() { return platform::Ansi("Finnes fra før!"); }
std::string TextCategoryOneLetter() { return platform::Ansi("Kategorinavn består av en bokstav!"); }
std::string TextClubNumberZero() { return platform::Ansi("Foreningsnummer kan ikke være 0"); }
// The texts give a club number's range as 1 to 65535, with 0 given a text of its own.
std::string TextClubNumberOutOfRange() { return platform::Ansi("Foreningsnummer må være fra 1 til 65535"); }
// The backup form.
std::string TextNotValidZip() { return platform::Ansi("Filen er ikke en gyldig zip-fil. Ingenting er endret."); }
std::string TextAskRestoreNewFolder() { return "Importere i ny mappe velg Ja, i samme comp velg Nei"; }
// Example: archive b.zip of competition 3 named Vår, with target 5 named Høst and open, reads
// "Sikkerhetskopien b.zip er av stevne 3 «Vår», ikke av stevne 5 «Høst», som er åpent nå. Vil du
// likevel erstatte stevne 5 med den? Det som står i stevne 5 nå, går tapt."
std::string TextAskReplaceOtherCompetition(const std::string& archiveFile, int archivedNumber,
                                           const std::string& archivedName, int targetNumber,
                                           const std::string& targetName, bool targetOpen)
{
    // Built once and used three times, so the target is named the same way in each place.
    const std::string target = "stevne " + std::to_string(targetNumber);
    // An archive number of 0 or below drops the number, and the archive is called "stevnet"
    // instead of "stevne N"; its name stays inside the guillemets either way. The guillemets are
    // converted by Ansi with the words around them.
    return platform::Ansi("Sikkerhetskopien ") + archiveFile + platform::Ansi(" er av ") +
           (archivedNumber > 0 ? "stevne " + std::to_string(archivedNumber) + " " : std::string("stevnet ")) +
           platform::Ansi("«") + archivedName + platform::Ansi("», ikke av ") + target + platform::Ansi(" «") +
           targetName + platform::Ansi("»") + (targetOpen ? platform::Ansi(", som er åpent nå") : std::string()) +
           platform::Ansi(". Vil du likevel erstatte ") + target +
           platform::Ansi(" med den? Det som står i ") + target + platform::Ansi(" nå, går tapt.");
}
std::string TextAskActivateRestored() { return "Vil du aktivere importert stevne?"; }
std::string TextExchangeStoppedByRestore()
{
    // One literal holds both sentences; «Passiv» in guillemets is the status bar's word.
    return platform::Ansi("Utvekslingen med banen er stoppet under innlesingen og starter igjen først når et stevne "
                          "åpnes. Til da tas ingen skudd inn (statuslinjen viser «Passiv»).");
}
std::string TextNoFreeCompetitionFolder()
{
    return platform::Ansi("Alle stevnemapper (Comp1 til Comp99) er i bruk - ingenting er importert");
}
std::string TextRestoreWorkerRunning()
{
    // Like the table's IDS_WORKER_NOT_STOPPED text, but it adds that nothing was imported and asks
    // for another try.
    return platform::Ansi("Bakgrunnsjobben stoppet ikke - ingenting er importert. Prøv igjen.");
}
// The two backup failures share their opening words and differ only in whether the reading or the
// writing failed.
std::string TextBackupMemberFailed() { return platform::Ansi("Sikkerhetskopi ikke laget. Kunne ikke lese filen"); }
std::string TextBackupNotWritten() { return platform::Ansi("Sikkerhetskopi ikke laget. Kunne ikke skrive i mappen backup"); }
// The why clauses below begin in lower case and end without a period, and this frame supplies the
// colon and the closing sentence. For example, TextRestoreRefused(TextRestoreWhyEmpty()) reads
// "Sikkerhetskopien er ikke lest inn: arkivet er tomt. Ingenting er endret."
std::string TextRestoreRefused(const std::string& why)
{
    return platform::Ansi("Sikkerhetskopien er ikke lest inn: ") + why + platform::Ansi(". Ingenting er endret.");
}
std::string TextRestoreWhyEmpty() { return platform::Ansi("arkivet er tomt"); }
std::string TextRestoreWhyUnreadableName() { return platform::Ansi("et filnavn i arkivet kan ikke leses"); }
// Each name is the archive member's own, joined as given inside guillemets.
std::string TextRestoreWhyUnsafe(const std::string& name)
{
    return platform::Ansi("filnavnet «") + name + platform::Ansi("» peker ut av mappen");
}
// Names two members of the archive, both as given, and says that they are one and the same file.
std::string TextRestoreWhySameFile(const std::string& earlier, const std::string& name)
{
    return platform::Ansi("«") + earlier + platform::Ansi("» og «") + name + platform::Ansi("» er samme fil");
}
std::string TextRestoreWhySpecial(const std::string& name)
{
    return platform::Ansi("«") + name + platform::Ansi("» er en lenke og ikke en fil");
}
std::string TextRestoreWhyEncrypted(const std::string& name)
{
    return platform::Ansi("«") + name + platform::Ansi("» er kryptert");
}
// Says only that the member is larger than a competition can be; the limit itself is not in the
// text.
std::string TextRestoreWhyTooLarge(const std::string& name)
{
    return platform::Ansi("«") + name + platform::Ansi("» er større enn et stevne kan bli");
}
std::string TextRestoreWhyDamaged(const std::string& name)
{
    return platform::Ansi("«") + name + platform::Ansi("» er skadet (feil sjekksum)");
}
// Rounds the needed bytes up to whole megabytes of 2^20 bytes. So 1 byte gives 1 MB, 1,048,576
// bytes give 1, 1,048,577 bytes give 2, and 0 gives 0.
std::string TextRestoreWhyNoRoom(uint64_t bytes)
{
    constexpr uint64_t kMegabyte = 1 << 20;
    // The count goes in as digits with "MB)" after it, closing the parenthesis that the literal
    // opened.
    return platform::Ansi("det er ikke nok ledig plass på disken (trenger ") +
           std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB)";
}
std::string TextRestoreWhyNotWritten(const std::string& name)
{
    return platform::Ansi("kunne ikke pakke ut «") + name + platform::Ansi("»");
}
std::string TextRestoreWhyNotDataFile(const std::string& name)
{
    return platform::Ansi("«") + name + platform::Ansi("» er ikke en gyldig datafil");
}
// Together with TextRestoreWhyNotDataFile, tells a member that cannot be read from one that is too
// new to read.
std::string TextRestoreWhyNewerFile(const std::string& name)
{
    return platform::Ansi("«") + name + platform::Ansi("» er laget av en nyere versjon av programmet");
}
// These two whole clauses need no name: one for an archive without Comp.bvc beside its other
// competition files, one for an archive with neither competition files nor registers.
std::string TextRestoreWhyNoCompetitionFile() { return platform::Ansi("arkivet har stevnefiler, men ikke Comp.bvc"); }
std::string TextRestoreWhyNothing() { return platform::Ansi("arkivet har verken stevnefiler eller registre"); }
// The same frame as TextRestoreRefused, for unpacking. With folder D,
// TextUnzipRefused(TextUnzipWhyNotReplaced(D)) reads "Arkivet er ikke pakket ut: mappen D kunne
// ikke byttes ut. Ingenting er endret."
std::string TextUnzipRefused(const std::string& why)
{
    return platform::Ansi("Arkivet er ikke pakket ut: ") + why + platform::Ansi(". Ingenting er endret.");
}
std::string TextUnzipWhyInTheWay(const std::string& name, const std::string& folder)
{
    // The parenthesis names both ways the place can be taken: a folder where the file belongs, or
    // a file where the folder belongs.
    return platform::Ansi("«") + name + platform::Ansi("» kan ikke pakkes ut over det som står på plassen i ") +
           folder + platform::Ansi(" (en mappe der filen skal, eller en fil der mappen skal)");
}
std::string TextUnzipWhyFileAndFolder(const std::string& file, const std::string& inside)
{
    // Names two members: one that is a file, and one that lies inside a folder with that same
    // name.
    return platform::Ansi("«") + file + platform::Ansi("» er en fil, og «") + inside +
           platform::Ansi("» ligger i en mappe med samme navn");
}
std::string TextUnzipWhyNotReplaced(const std::string& folder)
{
    return platform::Ansi("mappen ") + folder + platform::Ansi(" kunne ikke byttes ut");
}
std::string TextUnzipWhyWorkingFolder(const std::string& folder)
{
    // The text covers both the working folder itself and any folder above it, and tells the office
    // to unpack from another folder.
    return platform::Ansi("mappen ") + folder +
           platform::Ansi(" er arbeidsmappen eller ligger over den, og kan ikke byttes ut; pakk ut fra en annen mappe");
}
std::string TextRestoreNotCompetitionFolder(const std::string& folder)
{
    // Unlike the why clauses, this is a whole sentence with its own capital and period. Its advice
    // to choose Ja matches TextAskRestoreNewFolder, where Ja means a new folder.
    return platform::Ansi("Mappen ") + folder +
           platform::Ansi(" er ikke en stevnemappe og byttes ikke ut. Velg Ja for å lese inn i en ny mappe.");
}
std::string TextRestoreNotReplaced()
{
    // States that the competition is unchanged after a failed replacement of its folder.
    return platform::Ansi("Stevnemappen kunne ikke byttes ut. Stevnet er som før.");
}
// The prize forms.
std::string TextAskRemovePrize() { return "Vil du fjerne premiering?"; }
std::string TextAskRemoveTeam(const std::string& team)
{
    // The team name goes inside straight double quotes, converted with the rest.
    return platform::Ansi("Vil du fjerne laget \"") + team + platform::Ansi("\" med skytterne på det?");
}
std::string TextDeleteTeamsBeforeDefinition()
{
    return platform::Ansi("Slett alle lag i lagskytingen før sletting av definisjon");
}
std::string TextMemberInOtherTeam(const std::string& shooter, const std::string& team)
{
    // Both names are joined as given. The text says that the shooter was not added here and that
    // the list has been refreshed.
    return shooter + platform::Ansi(" er allerede med på laget \"") + team +
           platform::Ansi("\" i denne lagskytingen (lagt inn fra en annen maskin eller et annet program), og er ikke "
                          "lagt inn her. Listen er oppdatert.");
}
std::string TextMemberInThisTeam(const std::string& shooter, int slot)
{
    // slot is printed as a number, so slot 3 gives "på plass 3".
    return shooter + platform::Ansi(" er allerede med på dette laget, på plass ") + std::to_string(slot) +
           platform::Ansi(". En skytter kan stå på én plass på laget. Plassen er ikke endret.");
}
std::string TextAskDeleteShooter() { return platform::Ansi("Vil du slette skytteren fra startlisten?"); }
std::string TextListsNotForShootOff(const std::vector<std::string>& lists)
{
    std::string names;
    // Joins the list names with ", ", the first without a comma, so {"A", "B"} gives "Ikke med
    // her: A, B." followed by the rule that decides which lists take part.
    for (const std::string& list : lists)
        names += (names.empty() ? "" : ", ") + list;
    return platform::Ansi("Ikke med her: ") + names +
           platform::Ansi(". En premieliste er med når andelen er ett tall, eller med andel som brøk (1/3) når "
                          "den har gavepremie (Gave: Ja under Klassevis).");
}
std::string TextListsNotForShootOffShort(const std::vector<std::string>& lists)
{
    // Room for about sixty characters of names beside the rest of the
    // status bar at 800 x 600.
    constexpr size_t kNamesRoom = 60;
    std::string names;
    for (const std::string& list : lists)
        names += (names.empty() ? "" : ", ") + list;
    // Measured in bytes, one per Windows-1252 character. For example, five names that join to 70
    // characters become "5 premielister", while 60 characters or fewer are kept as they are.
    if (names.size() > kNamesRoom)
        names = std::to_string(lists.size()) + platform::Ansi(" premielister");
    // The parenthesis sends the office to the list itself for the reason, which
    // TextListsNotForShootOff gives in full.
    return platform::Ansi("Ikke med her: ") + names + platform::Ansi(" (pek på listen for å se hvorfor)");
}
std::string TextNoTieForShootOff(const std::string& shooter)
{
    // The shooter's name comes first, as given; the rest explains why a shoot-off changes nothing
    // for this shooter.
    return shooter + platform::Ansi(" står ikke likt med noen på listen: plassen er avgjort på poengene (med "
                                    "innertiere og serier), og omskyting endrer den ikke. Omskytingen er ikke lagret.");
}
std::string TextNoMemberFits(const std::string& typed)
{
    // Typed text of digits only reads as a start number; anything else, an empty text among it,
    // reads as a name.
    const bool number = !typed.empty() && typed.find_first_not_of("0123456789") == std::string::npos;
    // Example: "12" gives "har startnummer 12", and "A1" gives "heter "A1"". The closing sentences
    // list what makes a shooter fit the place.
    return platform::Ansi("Ingen skytter som kan stå på denne plassen, ") +
           (number ? "har startnummer " + typed : platform::Ansi("heter \"") + typed + "\"") +
           platform::Ansi(". Plassen tar skyttere som er påmeldt i øvelsen og klassene den gjelder, hører til det "
                          "laget representerer og ikke er med på et annet lag. Plassen er ikke endret.");
}
// The exchange form and its media dialog.
std::string TextFieldEmpty() { return platform::Ansi("Feltet kan ikke være tomt!"); }
std::string TextBadPrefix()
{
    // The rule for the file letters differs by system: BV2000 takes a letter and a digit, and the
    // others take one or two letters or digits.
    return platform::Ansi("Ugyldig filbokstav! BV2000: en bokstav og et siffer; andre: en eller to bokstaver eller siffer.");
}
std::string TextMediaWriteFailed() { return platform::Ansi("Feil ved skriving av fil til eksternt medie"); }
// The organisation form.
std::string TextElementLocked() { return "Elementet kan ikke redigeres"; }
// The texts give an organisation id's range as 1 to 255, and an element id's range as 1 to 65535.
std::string TextOrgNumberOutside() { return platform::Ansi("ID nummer for en organisasjon må være fra 1 til 255"); }
std::string TextItemNumberOutside() { return platform::Ansi("ID nummer for et element må være fra 1 til 65535"); }
// The file name is ASCII inside escaped quotes, so the literal needs no conversion.
std::string TextOrgFileMissing() { return "Finner ikke filen \"ORG.TXT\""; }
namespace {
// The closing sentence shared by the organisation import texts: 0 gives "Ingen elementer er
// lagret.", 1 gives "1 element fra linjene foran er lagret.", and any other count gives the
// plural.
std::string ElementsStored(int written)
{
    if (written == 0)
        return platform::Ansi("Ingen elementer er lagret.");
    return std::to_string(written) +
           platform::Ansi(written == 1 ? " element fra linjene foran er lagret." : " elementer fra linjene foran er lagret.");
}
}  // namespace
std::string TextOrgImportStopped(int line, const std::string& why, int written)
{
    return platform::Ansi("Importen stoppet ved linje ") + std::to_string(line) + platform::Ansi(" i ORG.TXT: ") + why +
           ". " + ElementsStored(written);
}
std::string TextOrgImportQuit(int line, int written)
{
    // Tells of a stop the office asked for, apart from TextOrgImportStopped's stop on a faulty
    // line; both end with the stored count.
    return platform::Ansi("Importen av ORG.TXT ble stoppet etter linje ") + std::to_string(line) + ". " +
           ElementsStored(written);
}
std::string TextOrgImportFailed(int line, int written)
{
    // Here the register could not be written, not the file read; the count tells how many elements
    // were stored before that.
    return platform::Ansi("Organisasjonsregisteret kunne ikke skrives etter linje ") + std::to_string(line) +
           platform::Ansi(" i ORG.TXT. ") + ElementsStored(written);
}
std::string TextOrgImported(int written, const std::string& path)
{
    // A count of exactly 1 takes the singular, and 0 takes the plural with the others, giving "0
    // elementer er lagret ...".
    return platform::Ansi("Filen \"") + path + platform::Ansi("\" er importert: ") + std::to_string(written) +
           platform::Ansi(written == 1 ? " element er lagret i organisasjonsregisteret."
                                       : " elementer er lagret i organisasjonsregisteret.");
}
std::string TextOrgFileTooLarge(const std::string& path, const std::string& size, const std::string& limit)
{
    // size and limit arrive as finished texts, such as those SizeBeyondLimitTexts makes, so the
    // message can show bytes where megabytes would read the same.
    return platform::Ansi("Filen \"") + path + platform::Ansi("\" er på ") + size +
           platform::Ansi(". Organisasjonsregisteret som tekst kan være på høyst ") + limit +
           platform::Ansi(", så ingenting er importert.");
}
// percent is printed as given, without bounds.
std::string TextOrgImporting(int percent) { return "Importerer organisasjoner: " + std::to_string(percent) + " %"; }
std::string TextOrgExported(int lines, const std::string& path)
{
    // A count of 1 says "linje" and any other count says "linjer". The text is ASCII apart from
    // the path, so it is not converted.
    return "Organisasjonsregisteret er eksportert til filen \"" + path + "\" (" + std::to_string(lines) +
           (lines == 1 ? " linje)." : " linjer).");
}
std::string TextOrgNothingToExport()
{
    return "Organisasjonsregisteret er tomt. Ingenting er eksportert.";
}
std::string TextOrgExportFailed(const std::string& path)
{
    // Only the opening literal holds å and is converted; the rest is ASCII.
    return platform::Ansi("Klarte ikke å skrive filen \"") + path + "\". Ingenting er eksportert.";
}

// ---- The shooter import and the club list imports.
namespace {
std::string Counted(int n, const char* one, const char* many)
{
    // n takes the singular phrase for exactly 1 and the plural for every other count, 0 and
    // negatives among them. So Counted(0, "rad er lagret", "rader er lagret") gives "0 rader er
    // lagret".
    return std::to_string(n) + " " + platform::Ansi(n == 1 ? one : many);
}
}  // namespace
std::string TextImportTooLarge(const std::string& file, const std::string& size, const std::string& limit)
{
    // The same shape as TextOrgFileTooLarge, but for the import file, and without quotes around
    // its name.
    return platform::Ansi("Filen ") + file + platform::Ansi(" er på ") + size +
           platform::Ansi(". En importfil kan være på høyst ") + limit + platform::Ansi(", så ingenting er importert.");
}
std::string TextImportReading(int percent)
{
    return "Importerer skyttere: leser filen, " + std::to_string(percent) + " %";
}
std::string TextImportStoring(int percent, int line)
{
    std::string text = "Importerer skyttere: lagrer, " + std::to_string(percent) + " %";
    // The line number is added only when it is above 0: (40, 120) gives "Importerer skyttere:
    // lagrer, 40 % (linje 120)", while (40, 0) leaves the parenthesis out.
    return line > 0 ? text + " (linje " + std::to_string(line) + ")" : text;
}
std::string TextImportStopped(int line)
{
    // A line of 0 or below means nothing was stored. Otherwise, as the text says, the lines up to
    // and including line are kept and the rest of the file is not imported.
    if (line <= 0)
        return platform::Ansi("Importen ble stoppet før første linje. Ingenting er lagret.");
    return platform::Ansi("Importen ble stoppet etter linje ") + std::to_string(line) +
           platform::Ansi(". Linjene til og med den er lagret, resten av filen er ikke importert.");
}
std::string TextImportSummary(int stored, int skipped, const std::string& log, bool logWritten)
{
    // Example: with 1 stored and 0 skipped, the first sentence reads "Importen er ferdig: 1 rad er
    // lagret, 0 rader er ikke importert."
    std::string text = platform::Ansi("Importen er ferdig: ") + Counted(stored, "rad er lagret", "rader er lagret") +
                       ", " + Counted(skipped, "rad er ikke importert.", "rader er ikke importert.");
    // A log that could not be written is reported first and alone, since pointing to it would send
    // the office to nothing.
    if (!logWritten)
        return text + platform::Ansi("\nLoggen kunne ikke skrives.");
    // With skipped rows, the log is named as the place for each row's reason; otherwise the log is
    // still named, as a plain note.
    if (skipped > 0)
        return text + platform::Ansi("\nGrunnen til hver rad som ikke er importert, står i loggen ") + log + ".";
    return text + platform::Ansi("\nLoggen er ") + log + ".";
}
std::string TextImportLogFull(int more)
{
    // CImportLog::Close writes this last line when more than kMaxLines lines came in, with more
    // the count past the cap; 3 gives "... 3 linjer til er ikke skrevet."
    return platform::Ansi("Loggen tar bare med de første linjene; ") + Counted(more, "linje til", "linjer til") +
           platform::Ansi(" er ikke skrevet.");
}
std::string TextRangeShotsLost(const std::string& file)
{
    // The file name follows "Uten", and the rest says what goes wrong for corrected cards without
    // that file.
    return platform::Ansi("Uten ") + file +
           platform::Ansi(" kan ikke BVRes skille rettelsene på kortene fra banens skudd: sender banen et rettet kort "
                          "på nytt, går banens skudd over rettelsene, og nye skudd til et rettet kort tas ikke inn.");
}
std::string TextClubListMissing(const std::string& file, const std::string& folder)
{
    // The club list texts all name the list as "file i mappen folder", with both parts joined as
    // given.
    return platform::Ansi("Finner ikke filen ") + file + platform::Ansi(" i mappen ") + folder + ".";
}
std::string TextClubListTooLarge(const std::string& file, const std::string& folder, const std::string& size,
                                 const std::string& limit)
{
    return platform::Ansi("Foreningslisten ") + file + platform::Ansi(" i mappen ") + folder + platform::Ansi(" er på ") +
           size + platform::Ansi(". En foreningsliste kan være på høyst ") + limit +
           platform::Ansi(", så ingenting er importert.");
}
std::string TextClubListReadError(const std::string& file, const std::string& folder)
{
    // Says that the clubs before the error were stored, as ImportRead::ReadError hands on every
    // block read before the disk failed.
    return platform::Ansi("Feil i lesing av filen ") + file + platform::Ansi(" i mappen ") + folder +
           platform::Ansi(". Foreningene foran feilen er lagret.");
}
std::string TextListMixed(const std::string& list)
{
    // list is a whole subject, such as one from TextClubListNamed, TextOrgFileNamed or
    // TextImportFileNamed, so the sentence begins with it. EncodingRefusal uses this text for
    // ImportEncoding::Mixed.
    return list + platform::Ansi(" blander tegnsettene UTF-8 og Windows-1252, så navnene kan ikke leses riktig. "
                                 "Lagre filen i ett tegnsett og importer den på nytt. Ingenting er importert.");
}
std::string TextListUtf16(const std::string& list)
{
    // EncodingRefusal uses this text for ImportEncoding::Utf16; the advice names the two encodings
    // the imports read.
    return list + platform::Ansi(" er i tegnsettet UTF-16, som BVRes ikke leser. Lagre filen som UTF-8 eller "
                                 "Windows-1252 og importer den på nytt. Ingenting er importert.");
}
std::string TextClubListNamed(const std::string& file, const std::string& folder)
{
    // These three subjects read "Foreningslisten f i mappen d", "Organisasjonsfilen "p"" and
    // "Importfilen f", each starting with a capital as a sentence's first word.
    return platform::Ansi("Foreningslisten ") + file + platform::Ansi(" i mappen ") + folder;
}
std::string TextOrgFileNamed(const std::string& path)
{
    return platform::Ansi("Organisasjonsfilen \"") + path + "\"";
}
std::string TextImportFileNamed(const std::string& file) { return platform::Ansi("Importfilen ") + file; }
std::string TextClubListMixed(const std::string& file, const std::string& folder)
{
    // A shortcut that names the club list and wraps the name in the refusal in one call.
    return TextListMixed(TextClubListNamed(file, folder));
}
std::string TextClubListUtf16(const std::string& file, const std::string& folder)
{
    return TextListUtf16(TextClubListNamed(file, folder));
}
std::string TextClubListImporting(int percent)
{
    return "Importerer foreninger: " + std::to_string(percent) + " %";
}
namespace {
// The lines of a list that named a club already stored from a line above.
std::string Replaced(int replaced)
{
    // 0 gives nothing, so the sentence goes straight from stored to skipped.
    if (replaced == 0)
        return {};
    // Otherwise the counted phrase ends in ", " so that it sits between those two. For example, 2
    // gives "2 linjer gjentok en forening lenger opp i listen og erstattet den, ".
    return Counted(replaced, "linje gjentok en forening lenger opp i listen og erstattet den",
                   "linjer gjentok en forening lenger opp i listen og erstattet den") +
           ", ";
}
}  // namespace
std::string TextClubImportStopped(const std::string& file, const std::string& folder, int line, int stored,
                                  int skipped, int replaced)
{
    return platform::Ansi("Importen av foreningslisten ") + file + platform::Ansi(" i mappen ") + folder +
           platform::Ansi(" ble stoppet etter linje ") + std::to_string(line) + platform::Ansi(": ") +
           Counted(stored, "forening er lagret", "foreninger er lagret") + ", " + Replaced(replaced) +
           Counted(skipped, "linje er utelatt", "linjer er utelatt") +
           platform::Ansi("; resten av listen er ikke importert.");
}
std::string TextClubImportSummary(const std::string& file, const std::string& folder, int stored, int skipped,
                                  const std::string& log, bool logWritten, int replaced)
{
    std::string text = platform::Ansi("Foreningslisten ") + file + platform::Ansi(" i mappen ") + folder +
                       platform::Ansi(" er lest: ") + Counted(stored, "forening er lagret", "foreninger er lagret") +
                       ", " + Replaced(replaced) + Counted(skipped, "linje er utelatt.", "linjer er utelatt.");
    // The log checks run in order, and the first that holds ends the text, so a log that was not
    // written is never also pointed to.
    if (!logWritten)
        return text + platform::Ansi("\nLoggen kunne ikke skrives.");
    // Replaced lines take precedence over skipped ones, because the log then holds both the
    // repeats and the skips.
    if (replaced > 0)
        return text + platform::Ansi("\nHver gjentatt og utelatt linje står i loggen ") + log + ".";
    if (skipped > 0)
        return text + platform::Ansi("\nGrunnen til hver utelatt linje står i loggen ") + log + ".";
    // With nothing replaced or skipped, the log is not mentioned, unlike the shooter import's
    // summary, which always names it.
    return text;
}
std::string TextClubLineReplaced(int line, int club, int earlier)
{
    return platform::Ansi("Linje ") + std::to_string(line) + platform::Ansi(": foreningen ") + std::to_string(club) +
           platform::Ansi(" står også på linje ") + std::to_string(earlier) + platform::Ansi(", og linje ") +
           std::to_string(line) + platform::Ansi(" er lagret i stedet");
}

}  // namespace results
