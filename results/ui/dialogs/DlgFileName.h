#pragma once
// "Filnavn": asks for the name of a list file, without folder or extension,
// and its form (RTF, semicolon text, HTML) with header, footer or a compact
// layout. It only collects the answers; the report form makes the path and
// the request from them.
#include "platform/ui/Dialog.h"
#include "results/lists/base/ListRequest.h"
#include "results/screens/reports/FileNameOptions.h"

#include <cstdint>
#include <string>

namespace results {

class CDlgFileName : public platform::Dialog {
public:
    enum {
        IDD = 152,
        IDC_FOLDER = 1262,
        IDC_EXTENSION = 1263,
        IDC_NAME = 1267,
        IDC_TEXT_FILE = 1355,
        IDC_HEADER = 1356,
        IDC_FOOTER = 1357,
        IDC_HTML = 1358,
        IDC_COMPACT = 1359,
    };

    explicit CDlgFileName(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(platform::DataExchange& dx) override;

    // The five choices as the list request takes them.
    ListFileOptions FileOptions() const;

    // Set by the caller before the run.
    int m_split = 0;       // the report form's one-file-per-club option
    int16_t m_kind = 0;    // ListKind
    std::string m_folder;  // shown before the name
    // The default name before the run, the typed one after OK.
    std::string m_fileName;
    // After OK the extension that fits the choices; the dialog shows its
    // own from the start.
    std::string m_extension = ".rtf";
    // 0/1 each, read after OK; the dialog starts from the list kind's
    // defaults, not from these.
    int m_textFile = 0;
    int m_header = 0;
    int m_footer = 0;
    int m_html = 0;
    int m_compact = 0;

private:
    // Lets the interlocks act on the box clicked and shows the outcome.
    void OnOption(void (FileNameOptions::*set)(bool), int id);
    void ShowOptions();

    FileNameOptions m_options{kListStatistics, false};
};

}  // namespace results
