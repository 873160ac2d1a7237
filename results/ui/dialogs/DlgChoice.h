#pragma once
// The program's own question box: a title, up to four short lines and up to
// three answer buttons labelled from the string table. The caller gets the
// string id of the button pressed, so a question reads as a comparison with
// a label ("&Fjern", "&Avbryt" ...); Esc and the close box give 0, which is
// no label.
#include "platform/ui/Dialog.h"
#include "results/screens/dialogs/QueryLines.h"

#include <array>
#include <string>

namespace results {

class CDlgChoice : public platform::Dialog {
public:
    enum {
        IDD = 143,
        IDC_BUTTON1 = 1252,
        IDC_BUTTON2 = 1253,
        IDC_BUTTON3 = 1254,
        IDC_HIDDEN_DEFAULT = 1322,
        IDC_LINE1 = 1325,
        IDC_LINE2 = 1326,
        IDC_LINE3 = 1327,
        IDC_LINE4 = 1328,
    };

    explicit CDlgChoice(QWidget* parent = nullptr);

    // Each runs the box and returns the pressed button's string id, or 0.
    // A button id of 0 leaves that place empty; a title id of 0 titles the
    // box "BVRes".
    int Ask(int titleId, int messageId, int button1, int button2, int button3);
    int AskText(int titleId, const std::string& message, int button1, int button2, int button3);
    int AskTexts(const std::string& title, const std::string& message, int button1, int button2, int button3);

    bool OnInitDialog() override;
    // Enter presses the answer button that has the focus, and nothing else.
    void OnOK() override;
    void DoDataExchange(platform::DataExchange& dx) override;

    std::string m_message;
    int m_button3 = 0;
    int m_button2 = 0;
    int m_button1 = 0;
    int m_answer = 0;
    // The answer (string id) that has the focus when the box opens, so that
    // Enter presses it; 0 or an answer the box does not offer: the first.
    int m_focusAnswer = 0;
    std::string m_title;
    std::array<std::string, kQueryLineCount> m_lines;

private:
    void OnAnswer(int stringId);
};

}  // namespace results
