/*
 * Drives a QPrinter through one document at a time. PrintTarget's m_inDoc and m_inPage flags turn
 * any call out of the StartDoc, StartPage, EndPage, EndDoc/AbortDoc order into -1. For a PDF path,
 * the output goes to a TempFile in the destination folder, which takes the path's name only when
 * EndDoc finishes a document that has pages. PrintJob owns both the QPrinter and the PrintTarget
 * that points at it. Each way of choosing a printer destroys both before building new ones.
 */
#include "platform/ui/draw/PrintJob.h"

#include "platform/ui/draw/DefaultPrinter.h"

#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/files/TempFile.h"
#include "platform/ui/UiText.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>

namespace platform {

// ---- the printer as a drawing target ----------------------------------------

PrintTarget::PrintTarget(QPrinter* printer, std::string pdfPath) : m_printer(printer), m_pdfPath(std::move(pdfPath)) {}

PrintTarget::~PrintTarget()
{
    // An open document is aborted, so its painter ends and any half-written PDF temp file is
    // dropped.
    if (m_inDoc)
        AbortDoc();
}

DeviceCaps PrintTarget::Caps() const
{
    return m_printer == nullptr ? DeviceCaps() : CapsOf(*m_printer);
}

QPainter* PrintTarget::Painter()
{
    return m_inPage ? &m_painter : nullptr;
}

int PrintTarget::StartDoc(const std::string& documentName)
{
    if (m_printer == nullptr || m_inDoc)
        return -1;
    m_printer->setDocName(ToQt(documentName));
    if (!m_pdfPath.empty()) {
        // Held while the printer writes it; one a killed print left is
        // swept by the next writer of the folder.
        std::string folder = FolderOf(m_pdfPath);
        // The temp file is made in the target's own folder so that TakeName can later move it onto
        // the path; where FolderOf yields nothing, the current folder is used.
        m_temp = std::make_unique<TempFile>(folder.empty() ? "." : folder);
        if (!m_temp->IsOpen()) {
            m_temp.reset();
            return -1;
        }
        m_printer->setOutputFileName(QString::fromStdString(m_temp->Native()));
    }
    m_inDoc = true;
    m_inPage = false;
    m_pages = 0;
    return 1;
}

int PrintTarget::StartPage()
{
    if (!m_inDoc || m_inPage)
        return -1;
    // The printer's first page comes with the start of its output, which
    // waits for the first page so that a document without pages prints
    // nothing at all.
    if (!m_painter.isActive()) {
        // The first page begins the painter, which starts the printer's output; later pages ask
        // the printer for a new sheet instead.
        if (!m_painter.begin(m_printer))
            return -1;
    } else if (!m_printer->newPage()) {
        return -1;
    }
    m_inPage = true;
    ++m_pages;
    return 1;
}

int PrintTarget::EndPage()
{
    if (!m_inPage)
        return -1;
    m_inPage = false;
    // The page is already closed when the abort function is asked; a false answer aborts the whole
    // document.
    if (m_abortProc && !m_abortProc()) {
        AbortDoc();
        return -1;
    }
    return 1;
}

int PrintTarget::EndDoc()
{
    if (!m_inDoc)
        return -1;
    // Both flags drop before anything can fail, so a failed EndDoc cannot be ended or aborted a
    // second time.
    m_inDoc = m_inPage = false;
    bool written = true;
    if (m_painter.isActive())
        written = m_painter.end();
    if (m_pdfPath.empty())
        return written ? 1 : -1;
    // A document with no pages returns 1 but discards the temp file, so StartDoc followed straight
    // by EndDoc leaves no PDF.
    if (!written || m_pages == 0) {
        Discard();
        return written ? 1 : -1;
    }
    // The bytes are synced before the file takes its name; with no temp file, EBADF makes this a
    // failure.
    int rc = m_temp ? m_temp->File().Sync() : EBADF;
    if (rc == 0)
        rc = m_temp->TakeName(m_pdfPath);
    if (rc != 0) {
        Discard();
        return -1;
    }
    m_temp.reset();
    std::string folder = FolderOf(m_pdfPath);
    // The folder is synced as well, so its entry for the new name reaches the disk.
    SyncFolder(folder.empty() ? "." : folder);
    return 1;
}

int PrintTarget::AbortDoc()
{
    if (!m_inDoc)
        return -1;
    m_inDoc = m_inPage = false;
    if (m_painter.isActive()) {
        // The printer is aborted before the painter ends, so the output is dropped rather than
        // finished.
        m_printer->abort();
        m_painter.end();
    }
    Discard();
    return 1;
}

void PrintTarget::SetAbortProc(std::function<bool()> proc)
{
    m_abortProc = std::move(proc);
}

void PrintTarget::Discard()
{
    m_temp.reset();
}

// ---- the job ------------------------------------------------------------------

PrintJob::PrintJob() = default;

PrintJob::~PrintJob()
{
    // The target holds a raw pointer to the printer and may abort through it in its destructor, so
    // it must go first.
    m_target.reset();
    m_printer.reset();
}

bool PrintJob::ChoosePrinter(Prompter& prompter)
{
    m_target.reset();
    m_printer.reset();
    PrinterChoice choice;
    choice.printerName = FromQt(QPrinterInfo::defaultPrinterName());
    m_cancelled = !prompter.ChoosePrinter(choice);
    if (m_cancelled)
        return false;
    // UsePdfFile resets m_choice to just the path and orientation; the choice is assigned again
    // afterwards so the dialog's other settings, such as copies, are kept.
    m_choice = choice;
    if (!choice.pdfPath.empty()) {
        PdfPage page;
        page.landscape = choice.landscape;
        std::string path = choice.pdfPath;
        bool ok = UsePdfFile(path, page);
        m_choice = choice;
        return ok;
    }
    return UsePrinter(choice.printerName);
}

bool PrintJob::UseDefaultPrinter()
{
    m_choice = PrinterChoice();
    return UsePrinter({});
}

bool PrintJob::UsePrinter(const std::string& name)
{
    m_target.reset();
    m_printer.reset();
    QPrinterInfo info = name.empty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(ToQt(name));
    if (info.isNull())
        return false;
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // At least one copy is printed, e.g. a choice with 0 copies prints 1.
    m_printer->setCopyCount(std::max(1, m_choice.copies));
    m_printer->setPageOrientation(m_choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_printer->setFullPage(false);
    m_target = std::make_unique<PrintTarget>(m_printer.get());
    // The name stored is the one the printer reports, which fills in the default printer's name
    // when none was asked for.
    m_choice.printerName = FromQt(info.printerName());
    return true;
}

bool PrintJob::UsePdfFile(const std::string& systemPath, const PdfPage& page)
{
    m_target.reset();
    m_printer.reset();
    if (systemPath.empty())
        return false;
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    // A resolution of 0 or below falls back to 600 dots per inch.
    m_printer->setResolution(page.dotsPerInch > 0 ? page.dotsPerInch : 600);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageOrientation(page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_printer->setPageMargins(QMarginsF(page.leftMm, page.topMm, page.rightMm, page.bottomMm), QPageLayout::Millimeter);
    m_printer->setFullPage(false);
    m_target = std::make_unique<PrintTarget>(m_printer.get(), systemPath);
    m_choice = PrinterChoice();
    m_choice.pdfPath = systemPath;
    m_choice.landscape = page.landscape;
    return true;
}

}  // namespace platform
