#pragma once
// What the office may choose when a list goes to a file: the file's form
// (RTF, semicolon text or HTML), header, footer and compact layout. Some
// lists have only one form that makes sense, and some choices rule out
// others; this keeps the ticks and which boxes may change consistent, so
// that the file name dialog only shows them.
#include "results/lists/base/ListRequest.h"

#include <string>

namespace results {

// One flag per box of the dialog.
struct FileBoxes {
    bool textFile = false;
    bool header = false;
    bool footer = false;
    bool html = false;
    bool compact = false;
    bool operator==(const FileBoxes&) const = default;
};

class FileNameOptions {
public:
    // The defaults for a list kind; split is the report form's "one file per
    // club" option.
    FileNameOptions(int kind, bool split);

    const ListFileOptions& Ticks() const { return m_ticks; }
    // The boxes the office may change now.
    FileBoxes Free() const;
    // ".rtf", ".txt" or ".htm", as the ticks say.
    std::string Extension() const;

    // A tick from the office; each keeps the others consistent with it.
    void SetTextFile(bool on);
    void SetHtml(bool on);
    void SetCompact(bool on);
    void SetHeader(bool on) { m_ticks.header = on ? 1 : 0; }
    void SetFooter(bool on) { m_ticks.footer = on ? 1 : 0; }

private:
    // What the list kind allows at all, whatever else is ticked.
    FileBoxes m_kindAllows;
    ListFileOptions m_ticks;
};

}  // namespace results
