// The upload of the framed site to the organiser's FTP server: the start
// file and every file of the data folder (but temporary files) that differs
// from what this list object last sent, over one connection per run.
//
// A file counts as sent only once the server took it, so a file that failed
// (one cut off by a server that died or froze half-way among them) goes
// again on the next run, whole; a server that stopped answering or went away
// ends the run at once; and files are told apart by size and SHA-256,
// since the old 8-bit sum misses most changes of a page (a digit that moves
// from one column to the next keeps it).
#include "results/lists/web/WebUpload.h"

#include "platform/files/FileSystem.h"
#include "platform/files/TempFile.h"
#include "platform/net/FtpSession.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"

namespace results {
namespace {

// The messages of a failed upload send the user to BVLog.txt: its lines must
// be there at the log's default threshold, as errors.
constexpr int kFailureLevel = 90;

std::string Server(CBVConfig& user) { return ReadItem(user, UserItems::kFtpServer); }

}  // namespace

WebUpload::WebUpload(ListContext& list, UploadTable& sent) : m_list(list), m_comp(list.Competition()), m_sent(sent) {}

WebUpload::~WebUpload() = default;

bool WebUpload::Connect()
{
    CBVConfig& user = m_comp.User();
    const std::string server = Server(user);
    if (server.empty())
        return false;
    m_ftp = std::make_unique<platform::FtpSession>();
    // Active unless the organiser asks for passive, which a computer behind
    // a firewall or an address translation needs: there the server cannot
    // open a data connection back to it.
    const platform::FtpMode mode =
        ::ReadItem(user, UserItems::kFtpPassive) != 0 ? platform::FtpMode::Passive : platform::FtpMode::Active;
    // The user and password go only into the login; the log gets the server.
    const platform::FtpStatus status = m_ftp->Connect(server, ReadItem(user, UserItems::kFtpUser),
                                                    ReadItem(user, UserItems::kFtpPassword), mode);
    if (status != platform::kFtpOk) {
        BV_LOG(m_list.Log(), kFailureLevel, "Error with connecting to ftp server %s - %s (%d)", server.c_str(), m_ftp->Error().c_str(),
               m_ftp->Reply());
        m_ftp.reset();
        return false;
    }
    return true;
}

// The file, and on a line of its own what the server or the connection did.
void WebUpload::LogTransferFailure(const std::string& name)
{
    BV_LOG(m_list.Log(), kFailureLevel, "Error with transfering file %s", name.c_str());
    BV_LOG(m_list.Log(), kFailureLevel, "%s (%d)", m_ftp->Error().c_str(), m_ftp->Reply());
}

bool WebUpload::EnterFolder(const std::string& folder)
{
    if (m_ftp->ChangeFolder(folder) == platform::kFtpOk)
        return true;
    if (!m_ftp->IsConnected())
        return false;
    // A folder the server does not have is made where the server lets the
    // user, part by part from where the path starts; the answer of the step
    // that failed stays for the message.
    if (!folder.empty() && folder.front() == '/' && m_ftp->ChangeFolder("/") != platform::kFtpOk)
        return false;
    size_t start = 0;
    while (start < folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        const std::string part = folder.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (m_ftp->ChangeFolder(part) == platform::kFtpOk)
            continue;
        if (!m_ftp->IsConnected() || m_ftp->MakeFolder(part) != platform::kFtpOk ||
            m_ftp->ChangeFolder(part) != platform::kFtpOk)
            return false;
        BV_LOG(m_list.Log(), 80, "Folder %s made on ftp server %s", m_ftp->Folder().c_str(),
               Server(m_comp.User()).c_str());
    }
    return true;
}

void WebUpload::Close()
{
    if (m_ftp)
        m_ftp->Close();
    m_ftp.reset();
}

bool WebUpload::RefusesLink(const std::string& path, const std::string& name)
{
    if (!platform::IsSymbolicLink(path)) {
        m_sent.NoLink(name);
        return false;
    }
    if (m_sent.LinkFound(name))
        BV_LOG(m_list.Log(), kFailureLevel, "%s is a link; not sent to the web server", path.c_str());
    return true;
}

WebUploadOutcome WebUpload::Run()
{
    WebUploadOutcome outcome;
    if (!m_comp.User().IsOpen())
        m_list.PrepareRows();
    m_comp.User().Refresh();
    if (Server(m_comp.User()).empty()) {
        outcome.noServer = true;  // nothing to do, and nothing to say
        return outcome;
    }
    if (!Connect()) {
        m_list.Report(TextFtpConnectFailed(), ListContext::Message::Error);
        return outcome;
    }
    outcome.connected = true;
    // Whatever ends the run, the connection ends with it.
    struct Closer {
        WebUpload& upload;
        ~Closer() { upload.Close(); }
    } closer{*this};

    const std::string folder = ReadItem(m_comp.User(), UserItems::kFtpFolder) + "/";
    if (!EnterFolder(folder)) {
        BV_LOG(m_list.Log(), kFailureLevel, "Error with folder on ftp server %s - error nr %d: %s", folder.c_str(),
               static_cast<int16_t>(m_ftp->Reply()), m_ftp->Error().c_str());
        m_list.Report(TextFtpFolderFailed(IDS_FTP_FOLDER_ERROR, Server(m_comp.User()), folder, m_ftp->Error()),
                      ListContext::Message::Error);
        return outcome;
    }

    // The start file. When it changed every data file goes too: the pages
    // link to one another, and a new start may come with a new server.
    const std::string startPath = kPWebFolder + kStartFrameName;
    UploadMark startMark;
    bool startChanged = false;
    if (!RefusesLink(startPath, kStartFrameName) && UploadMarkOf(startPath, startMark) &&
        m_sent.StartChanged(startMark)) {
        startChanged = true;
        if (m_ftp->PutFile(startPath, kStartFrameName) == platform::kFtpOk) {
            m_sent.RecordStart(startMark);
            ++outcome.sent;
            if (m_list.onFileSent)
                m_list.onFileSent(kStartFrameName);
        } else {
            LogTransferFailure(kStartFrameName);
            ++outcome.failed;
            m_list.Report(ResString(IDS_FTP_TRANSFER_ERROR), ListContext::Message::Error);
            if (!m_ftp->IsConnected())
                return outcome;  // the server stopped answering: the rest waits for the next run
        }
    }

    if (!EnterFolder("data")) {
        BV_LOG(m_list.Log(), kFailureLevel, "Error with creating or changing to folder %s: %s", (folder + "data").c_str(),
               m_ftp->Error().c_str());
        m_list.Report(
            TextFtpFolderFailed(IDS_FTP_MAKE_FOLDER_ERROR, Server(m_comp.User()), folder + "data", m_ftp->Error()),
            ListContext::Message::Error);
        return outcome;
    }

    int failedData = 0;
    for (const std::string& name : platform::FindFiles(kPWebDataFolder, "*")) {
        if (m_list.StopRequested())
            return outcome;
        // A page or picture being written, or one a killed writer left: no
        // part of the site.
        if (platform::IsTempFileName(name))
            continue;
        const std::string path = kPWebDataFolder + name;
        if (RefusesLink(path, name))
            continue;
        UploadMark mark;
        if (!UploadMarkOf(path, mark))
            continue;  // gone since the listing: the writer replaced it
        if (!startChanged && !m_sent.IsChanged(name, mark))
            continue;
        // The session names it to the server in UTF-8, as the pages refer to it.
        if (m_ftp->PutFile(path, name) == platform::kFtpOk) {
            m_sent.Record(name, mark);
            ++outcome.sent;
            if (m_list.onFileSent)
                m_list.onFileSent("data/" + name);
        } else {
            LogTransferFailure(name);
            ++failedData;
            if (!m_ftp->IsConnected())
                break;  // the server stopped answering: the rest waits for the next run
        }
    }
    outcome.failed += failedData;
    if (failedData > 0)
        m_list.Report(ResString(IDS_FTP_TRANSFER_ERROR), ListContext::Message::Error);
    outcome.completed = true;
    return outcome;
}

}  // namespace results
