/*
 * Collects the data files' reports of damaged, newer, linked and read-only files, and of writes a
 * disk refused, in one queue behind a mutex, and turns them into the text of one message box. The
 * constructor hangs three handlers on the data files, and each holds a shared pointer to the
 * queue, so any thread may add through them. Take hands the user-interface thread whatever has
 * come so far. Message words the faults through FileFaultsMessage and appends the refused writes.
 */
#include "results/data/DamagedFileNotices.h"

#include "results/data/DataFileOpen.h"
#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/values/RangeShots.h"

#include "foundation/comp/FileFaults.h"
#include "platform/files/SystemPath.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace results {

// Shared with the handlers, which a worker may still be running while the
// notices go.
struct CDamagedFileNotices::Queue {
    std::function<void()> wake;
    mutable std::mutex mutex;
    std::vector<DamagedFileNotice> notices;

    // A notice replaces any earlier one with the same path and the same refused flag and moves to
    // the end, so a refused write and a read fault of one file stay two notices. The wake runs
    // after the lock is released, so a wake that calls Pending or Take on the same thread does not
    // block on the mutex.
    void Add(DamagedFileNotice notice)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            std::erase_if(notices, [&](const DamagedFileNotice& n) {
                return n.path == notice.path && n.refused == notice.refused;
            });
            notices.push_back(std::move(notice));
        }
        if (wake)
            wake();
    }
};

// Each handler keeps its own copy of the shared pointer, so the queue outlives this object while a
// handler that another thread started is still adding.
CDamagedFileNotices::CDamagedFileNotices(std::function<void()> wake) : m_queue(std::make_shared<Queue>())
{
    m_queue->wake = std::move(wake);
    std::shared_ptr<Queue> queue = m_queue;
    SetDamagedFileHandler([queue](const std::string& path, const std::string& fault) {
        // A link arrives as a damaged file whose fault is kLinkFault; the flag lets the message
        // word it apart.
        queue->Add({.path = path, .fault = fault, .link = fault == kLinkFault});
    });
    SetNewerVersionHandler([queue](const std::string& path) { queue->Add({.path = path, .newer = true}); });
    SetReadOnlyFileHandler([queue](const std::string& path) { queue->Add({.path = path, .readOnly = true}); });
}

CDamagedFileNotices::~CDamagedFileNotices()
{
    // A handler that is already running still holds its copy of the queue and finishes adding into
    // it.
    SetDamagedFileHandler(nullptr);
    SetNewerVersionHandler(nullptr);
    SetReadOnlyFileHandler(nullptr);
}

std::vector<DamagedFileNotice> CDamagedFileNotices::Take()
{
    std::lock_guard<std::mutex> lock(m_queue->mutex);
    // Hands over the whole list and leaves it empty in one step under the lock, so a notice added
    // meanwhile is neither lost nor given twice.
    return std::exchange(m_queue->notices, {});
}

void CDamagedFileNotices::AddRefused(const std::vector<platform::WriteRefusal>& refused, const std::string& then)
{
    for (const platform::WriteRefusal& r : refused)
        m_queue->Add({.path = r.path, .refused = true, .writeError = r.error, .then = then});
}

// Forgets the read-only notices of the files in `told`, matched by path; notices of other kinds
// for those files stay.
void CDamagedFileNotices::DropReadOnly(const std::vector<platform::WriteRefusal>& told)
{
    std::lock_guard<std::mutex> lock(m_queue->mutex);
    std::erase_if(m_queue->notices, [&](const DamagedFileNotice& n) {
        return n.readOnly && std::any_of(told.begin(), told.end(),
                                         [&](const platform::WriteRefusal& r) { return r.path == n.path; });
    });
}

bool CDamagedFileNotices::Pending() const
{
    std::lock_guard<std::mutex> lock(m_queue->mutex);
    return !m_queue->notices.empty();
}

std::string CDamagedFileNotices::Message(const std::vector<DamagedFileNotice>& all)
{
    std::vector<DamagedFileNotice> notices;
    std::vector<DamagedFileNotice> refused;
    for (const DamagedFileNotice& n : all)
        (n.refused ? refused : notices).push_back(n);
    std::string text = FileFaultsMessage(notices);
    // The refused writes, those with the same outcome together.
    std::vector<std::string> outcomes;
    // Outcomes are kept in the order first met: refusals A (then X), B (then Y) and C (then X)
    // give one paragraph for A and C, then one for B.
    for (const DamagedFileNotice& n : refused)
        if (std::find(outcomes.begin(), outcomes.end(), n.then) == outcomes.end())
            outcomes.push_back(n.then);
    for (const std::string& then : outcomes) {
        std::vector<platform::WriteRefusal> same;
        for (const DamagedFileNotice& n : refused)
            if (n.then == then)
                same.push_back({n.path, n.writeError});
        if (!text.empty())
            text += "\n\n";
        text += WriteRefusalMessage(same, then);
    }
    return text;
}

std::string CDamagedFileNotices::FileFaultsMessage(const std::vector<DamagedFileNotice>& notices)
{
    if (notices.empty())
        return {};
    const auto any = [&](const auto& is) { return std::any_of(notices.begin(), notices.end(), is); };
    // Every file except a read-only one is a file the program goes on without, and the left-alone
    // line says so once.
    const bool unusable = any([](const DamagedFileNotice& n) { return !n.readOnly; });
    // A damaged file is told apart from a folder or a FIFO in its place and
    // from one the user may not read: neither comes back from a backup.
    const auto advice = [](const DamagedFileNotice& n) {
        return n.newer || n.link || n.readOnly ? FaultAdvice::Restore : AdviceFor(n.fault);
    };
    const auto damagedFile = [&](const DamagedFileNotice& n) {
        const FaultAdvice a = advice(n);
        return !n.readOnly && !n.newer && !n.link && a != FaultAdvice::NotAFile && a != FaultAdvice::NoRight;
    };
    std::string text;
    for (const DamagedFileNotice& n : notices) {
        if (n.readOnly)
            continue;
        // One heading per unusable file, where the first match wins: newer, link, not a file, no
        // right, else damaged. Read-only files are listed further down, under their own advice.
        const ResStringId heading = n.newer                                 ? IDS_NEWER_FILE
                                    : n.link                                ? IDS_LINKED_FILE
                                    : advice(n) == FaultAdvice::NotAFile    ? IDS_NOT_A_FILE
                                    : advice(n) == FaultAdvice::NoRight     ? IDS_NO_RIGHT_FILE
                                                                            : IDS_DAMAGED_FILE;
        text += ResString(heading) + " " + n.path + "\n";
    }
    if (unusable)
        text += '\n' + ResString(IDS_FILE_LEFT_ALONE);
    // What the office loses by going on without a file that holds no part
    // of the competition shown, but keeps its corrections apart.
    for (const DamagedFileNotice& n : notices)
        if (!n.readOnly && RangeShots::IsRangeShotsFile(n.path))
            text += '\n' + TextRangeShotsLost(std::string(platform::BaseName(n.path)));
    // Each advice line comes once, however many files need it; a restore is advised only for a
    // plain damaged file.
    if (any(damagedFile))
        text += '\n' + ResString(IDS_RESTORE_ADVICE);
    if (any([&](const DamagedFileNotice& n) { return !n.readOnly && advice(n) == FaultAdvice::NotAFile; }))
        text += '\n' + ResString(IDS_NOT_A_FILE_ADVICE);
    if (any([&](const DamagedFileNotice& n) { return !n.readOnly && advice(n) == FaultAdvice::NoRight; }))
        text += '\n' + ResString(IDS_NO_RIGHT_ADVICE);
    if (any([](const DamagedFileNotice& n) { return n.link; }))
        text += '\n' + ResString(IDS_LINK_ADVICE);
    if (any([](const DamagedFileNotice& n) { return n.newer; }))
        text += '\n' + ResString(IDS_NEWER_VERSION);
    // Without read-only files the text ends here. With them, a blank line separates them from any
    // unusable files above.
    if (!any([](const DamagedFileNotice& n) { return n.readOnly; }))
        return text;
    if (unusable)
        text += "\n\n";
    for (const DamagedFileNotice& n : notices)
        if (n.readOnly)
            text += ResString(IDS_READ_ONLY_FILE) + " " + n.path + "\n";
    text += '\n' + ResString(IDS_READ_ONLY_ADVICE);
    return text;
}

}  // namespace results
