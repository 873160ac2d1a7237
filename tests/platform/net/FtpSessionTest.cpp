// The FTP session against a real server on this machine: files arrive byte
// for byte in both modes, folders are walked as a session walks them, and
// every refusal, silence and dead server comes back as a result with a reason
// that never holds the password.
#include "platform/net/FtpSession.h"
#include "platform/system/Codepage.h"

#include "Eventually.h"
#include "FtpServer.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

using platform::FtpMode;
using platform::FtpSession;
using platform::FtpStatus;

namespace {

// Each account has its own password, and a third, wrong one appears later, so the last test can
// search every error text and the server's log for each of them.
const char* const kPassword = "Skudd-7391-hemmelig";
const char* const kGuestPassword = "Gjest-5512-passord";

// Every byte value, and line ends that a text-mode transfer would change.
std::string BinaryBytes()
{
    std::string bytes;
    // Three hundred rounds of the 256 byte values give 76,800 bytes, followed by CR, LF and CRLF
    // in a mix that an ASCII-mode transfer would rewrite.
    for (int round = 0; round < 300; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
    return bytes + "\r\n\n\r\r\n";
}

// A port of this machine where nothing listens.
int ClosedPort()
{
    // Binding to port 0 on loopback lets the system pick a free port. Reading that port back and
    // then closing the socket leaves a port number with no listener behind it.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    // getsockname reports the port in network byte order, so it is converted back.
    return ntohs(address.sin_port);
}

// Each test gets a fresh temp folder: local/ holds the files to send and site/ is the root the
// test server serves.
class FtpSessionTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(folder.File("local"));
        // Two accounts: range may do everything, and guest may only read.
        ASSERT_TRUE(server.Start(folder.File("site"), {{"range", kPassword, "", bvtest::kFtpAllRights},
                                                       {"guest", kGuestPassword, "", bvtest::kFtpReadOnly}}))
            << server.Error();
    }

    // A local file, named by its system path (".\local\NAME", Windows-1252).
    std::string Local(const std::string& name, const std::string& bytes)
    {
        // The name is given in Windows-1252, as the core spells system paths. It is converted to
        // UTF-8 for the file on disk, while the returned backslash path keeps the 1252 bytes for
        // FtpSession to convert.
        bvtest::TempFolder::Write(folder.File("local/" + platform::Cp1252ToUtf8(name)), bytes);
        return ".\\local\\" + name;
    }
    // Served and IsServed look at the server's folder directly on disk, not through FTP.
    std::string Served(const std::string& path) const { return bvtest::TempFolder::Read(folder.File("site/" + path)); }
    bool IsServed(const std::string& path) const { return std::filesystem::exists(folder.File("site/" + path)); }

    bvtest::FtpServer server;
};

}  // namespace

TEST(FtpServerTextTest, AServerTextNamesItsPortOr21)
{
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        int port;
    };
    // host:port and [IPv6]:port are accepted, and the port defaults to 21. A port outside
    // 1..65535, an empty host or port, trailing characters, a scheme, user info, a path or a query
    // are refused. So are brackets around anything that is not an IPv6 literal, and an unclosed
    // bracket.
    const Case cases[] = {
        {"ftp.club.no", true, "ftp.club.no", 21},
        {"ftp.club.no:2121", true, "ftp.club.no", 2121},
        {" 10.0.0.5:21  ", true, "10.0.0.5", 21},
        {"web_01.local:65535", true, "web_01.local", 65535},
        {"[fe80::1]:2121", true, "fe80::1", 2121},
        {"[::1]", true, "::1", 21},
        {"::1", true, "::1", 21},
        {"", false, "", 0},
        {"   ", false, "", 0},
        {"ftp.club.no:", false, "", 0},
        {":2121", false, "", 0},
        {"ftp.club.no:0", false, "", 0},
        {"ftp.club.no:65536", false, "", 0},
        {"ftp.club.no:21x", false, "", 0},
        {"ftp://ftp.club.no", false, "", 0},
        {"user@ftp.club.no", false, "", 0},
        {"ftp.club.no/web", false, "", 0},
        {"ftp.club.no?x", false, "", 0},
        {"[::1", false, "", 0},
        {"[::1]x", false, "", 0},
        {"[host]:21", false, "", 0},
    };
    for (const Case& c : cases) {
        // The host is seeded with a marker and the port with -1. This way a refused text can be
        // shown to leave the host as it was.
        std::string host = "unchanged";
        int port = -1;
        EXPECT_EQ(platform::ParseFtpServer(c.text, host, port), c.valid) << '"' << c.text << '"';
        if (c.valid) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        } else {
            EXPECT_EQ(host, "unchanged") << c.text;
        }
    }
}

TEST_F(FtpSessionTest, FilesArriveByteForByteInBothModesOverOneLogin)
{
    const std::string bytes = BinaryBytes();
    // The local name ends in a Windows-1252 byte, so reading the local file also goes through the
    // name conversion.
    std::string binary = Local("Resultat\xF8.bin", bytes);  // "Resultatø.bin"
    std::string empty = Local("Tom.htm", "");
    std::string older = Local("Side.htm", "old page");
    std::string newer = Local("Side2.htm", "new page\r\n");

    struct Case {
        FtpMode mode;
        const char* prefix;
        std::vector<const char*> dataCommands;  // one of them opens each transfer
    };
    const Case cases[] = {
        {FtpMode::Passive, "passive-", {"EPSV", "PASV"}},
        {FtpMode::Active, "active-", {"EPRT", "PORT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // The server's log keeps growing across both rounds, so each round measures its counts
        // from the values taken here.
        size_t logins = server.Commands("USER").size();
        size_t opened = 0;
        for (const char* verb : c.dataCommands)
            opened += server.Commands(verb).size();

        std::string prefix = c.prefix;
        FtpSession session;
        ASSERT_EQ(session.Connect(server.Address(), "range", kPassword, c.mode), platform::kFtpOk) << session.Error();
        EXPECT_TRUE(session.IsConnected());
        EXPECT_EQ(session.PutFile(binary, prefix + "result.bin"), platform::kFtpOk) << session.Error();
        EXPECT_EQ(session.PutFile(empty, prefix + "empty.htm"), platform::kFtpOk) << session.Error();
        EXPECT_EQ(session.PutFile(older, prefix + "page.htm"), platform::kFtpOk) << session.Error();
        // A second put to the same name replaces the first: page.htm ends up holding the newer
        // text.
        EXPECT_EQ(session.PutFile(newer, prefix + "page.htm"), platform::kFtpOk) << session.Error();
        // Names go to the server as given, nothing of them taken for URL syntax.
        EXPECT_EQ(session.PutFile(binary, prefix + "Side 1#;type=a.bin"), platform::kFtpOk) << session.Error();
        // "%41" must arrive literally rather than being decoded as a percent escape, and "?" must
        // arrive as is.
        EXPECT_EQ(session.PutFile(older, prefix + "%41?.htm"), platform::kFtpOk) << session.Error();
        session.Close();
        EXPECT_FALSE(session.IsConnected());

        EXPECT_EQ(Served(prefix + "result.bin"), bytes);
        EXPECT_TRUE(IsServed(prefix + "empty.htm"));
        EXPECT_EQ(Served(prefix + "empty.htm"), "");
        EXPECT_EQ(Served(prefix + "page.htm"), "new page\r\n");
        EXPECT_EQ(Served(prefix + "Side 1#;type=a.bin"), bytes);
        EXPECT_EQ(Served(prefix + "%41?.htm"), "old page");

        // Six puts within one Connect share a single USER command.
        EXPECT_EQ(server.Commands("USER").size(), logins + 1) << "one login for the whole session";
        size_t openedNow = 0;
        for (const char* verb : c.dataCommands)
            openedNow += server.Commands(verb).size();
        // Each of the six puts opens exactly one data connection, whichever verb of the pair it
        // uses.
        EXPECT_EQ(openedNow - opened, 6u) << server.Log();
    }
    // Six puts in each of two modes make 12 STOR commands.
    EXPECT_EQ(server.Commands("STOR").size(), 12u);
    // Binary type is set once per session rather than once per file, so two sessions give two TYPE
    // commands.
    EXPECT_EQ(server.Commands("TYPE").size(), 2u) << "binary once per session: " << server.Log();
    for (const std::string& line : server.Commands("TYPE"))
        EXPECT_NE(line.find("TYPE I"), std::string::npos) << line;
}

TEST_F(FtpSessionTest, FoldersAreWalkedAsASessionAndARefusedChangeStaysPut)
{
    std::string page = Local("page.htm", "<html></html>\r\n");
    FtpSession session;
    ASSERT_EQ(session.Connect(server.Address(), "range", kPassword, FtpMode::Passive), platform::kFtpOk)
        << session.Error();
    // Folder() starts empty and follows the paths the caller gives, rather than asking the server
    // where it is.
    EXPECT_EQ(session.Folder(), "");
    // keep.htm is the target of the DELE commands smuggled into names below, and it must survive
    // them.
    bvtest::TempFolder::Write(folder.File("site/keep.htm"), "keep");

    enum Op { Make, Change, Put };
    struct Step {
        Op op;
        const char* path;
        FtpStatus status;
        const char* folderAfter;
    };
    // How Folder() moves: "data" then ".." returns to "". "/data/sub/" is kept without its
    // trailing slash, and "./.." from "/data/sub" gives "/data". A refused change leaves it as it
    // was, and puts through ".." or "/" reach other folders without moving it. Names holding CR or
    // LF are refused as kFtpBadName. So are puts whose names end in "/" or "..", and making "/".
    const Step steps[] = {
        {Make, "data", platform::kFtpOk, ""},
        {Make, "data", platform::kFtpRefused, ""},  // it is there already
        {Change, "data", platform::kFtpOk, "data"},
        {Put, "a.htm", platform::kFtpOk, "data"},
        {Change, "missing", platform::kFtpRefused, "data"},
        {Put, "b.htm", platform::kFtpOk, "data"},  // still in data
        {Put, "sub/c.htm", platform::kFtpRefused, "data"},  // no folder is made on the way
        {Make, "sub", platform::kFtpOk, "data"},
        {Put, "sub/c.htm", platform::kFtpOk, "data"},
        {Change, "..", platform::kFtpOk, ""},
        {Change, "/data/sub/", platform::kFtpOk, "/data/sub"},
        {Put, "../d.htm", platform::kFtpOk, "/data/sub"},
        {Put, "/e.htm", platform::kFtpOk, "/data/sub"},
        {Change, "./..", platform::kFtpOk, "/data"},
        {Change, "/", platform::kFtpOk, "/"},
        {Change, "data/../nowhere", platform::kFtpRefused, "/"},
        {Make, "new\r\nDELE keep.htm", platform::kFtpBadName, "/"},
        {Put, "x\r\nDELE keep.htm", platform::kFtpBadName, "/"},
        {Change, "data\n", platform::kFtpBadName, "/"},
        {Put, "data/", platform::kFtpBadName, "/"},
        {Put, "data/..", platform::kFtpBadName, "/"},
        {Make, "/", platform::kFtpBadName, "/"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path);
        FtpStatus status = step.op == Make     ? session.MakeFolder(step.path)
                           : step.op == Change ? session.ChangeFolder(step.path)
                                               : session.PutFile(page, step.path);
        EXPECT_EQ(status, step.status) << session.Error();
        EXPECT_EQ(session.Folder(), step.folderAfter);
        // Every step that fails must leave a reason in Error().
        if (status != platform::kFtpOk)
            EXPECT_FALSE(session.Error().empty());
        if (status == platform::kFtpRefused)
            EXPECT_EQ(session.Reply() / 100, 5) << session.Error();
    }
    for (const char* path : {"data/a.htm", "data/b.htm", "data/sub/c.htm", "data/d.htm", "e.htm"})
        EXPECT_EQ(Served(path), "<html></html>\r\n") << path;
    // "sub" was made while in data, so it exists only as data/sub; nothing named sub was ever made
    // at the top.
    EXPECT_FALSE(IsServed("sub"));
    EXPECT_FALSE(IsServed("data/missing"));
    EXPECT_EQ(Served("keep.htm"), "keep");
    // All the steps, refused ones included, ran over the single login.
    EXPECT_EQ(server.Commands("USER").size(), 1u) << "one connection for all the commands";
    // No DELE reached the server, so the names carrying line breaks were stopped before anything
    // was sent.
    EXPECT_TRUE(server.Commands("DELE").empty());
}

// Names are given as the core keeps them, in Windows-1252, and reach the
// server in UTF-8, as a web server serving the files names them: the folder
// made, the one walked and the file sent. The login asks for UTF-8 names.
TEST_F(FtpSessionTest, NordicNamesReachTheServerInUtf8)
{
    std::string picture = Local("Ær\xF8_1.png", "picture");  // "Ærø_1.png"
    FtpSession session;
    ASSERT_EQ(session.Connect(server.Address(), "range", kPassword, FtpMode::Passive), platform::kFtpOk)
        << session.Error();
    EXPECT_EQ(session.MakeFolder("live dir"), platform::kFtpOk) << session.Error();
    EXPECT_EQ(session.MakeFolder("live dir/\xF8"), platform::kFtpOk) << session.Error();
    // Folder() keeps the caller's Windows-1252 bytes and drops the trailing slash, even though the
    // server was sent UTF-8.
    EXPECT_EQ(session.ChangeFolder("/live dir/\xF8/"), platform::kFtpOk) << session.Error();
    EXPECT_EQ(session.Folder(), "/live dir/\xF8");
    EXPECT_EQ(session.PutFile(picture, "Hold_1__50m_Fin__\xC6r\xF8_1.png"), platform::kFtpOk) << session.Error();
    EXPECT_EQ(session.PutFile(picture, "../\xC6.png"), platform::kFtpOk) << session.Error();
    session.Close();
    // On the server's disk, the folder and file names appear in UTF-8.
    EXPECT_EQ(Served("live dir/ø/Hold_1__50m_Fin__Ærø_1.png"), "picture");
    EXPECT_EQ(Served("live dir/Æ.png"), "picture");
    // The login sends OPTS UTF8 ON, once per connection.
    EXPECT_EQ(server.Commands("OPTS").size(), 1u) << server.Log();
    EXPECT_NE(server.Log().find("OPTS UTF8 ON"), std::string::npos) << server.Log();
    // A failure names the step as the caller named it.
    ASSERT_EQ(session.Connect(server.Address(), "range", kPassword, FtpMode::Passive), platform::kFtpOk);
    EXPECT_EQ(session.ChangeFolder("/\xD8vre"), platform::kFtpRefused);
    // The error text quotes the path in the caller's own bytes, followed by the server's reply
    // code.
    EXPECT_NE(session.Error().find("change to folder \"/\xD8vre\": 550"), std::string::npos) << session.Error();
}

TEST_F(FtpSessionTest, AFailedFolderChangeTellsTheFolderAndTheServersAnswer)
{
    FtpSession session;
    ASSERT_EQ(session.Connect(server.Address(), "range", kPassword, FtpMode::Passive), platform::kFtpOk);
    EXPECT_EQ(session.ChangeFolder("web/"), platform::kFtpRefused);
    EXPECT_EQ(session.Reply(), 550);
    // The path is quoted exactly as given, trailing slash included.
    EXPECT_NE(session.Error().find("\"web/\""), std::string::npos) << session.Error();
    EXPECT_NE(session.Error().find("550"), std::string::npos) << session.Error();
    // The session goes on where it was.
    EXPECT_TRUE(session.IsConnected());
    EXPECT_EQ(session.MakeFolder("web"), platform::kFtpOk) << session.Error();
    EXPECT_EQ(session.ChangeFolder("web/"), platform::kFtpOk) << session.Error();
    // A successful command clears the previous error text.
    EXPECT_TRUE(session.Error().empty());
}

TEST_F(FtpSessionTest, TheServersRefusalsAreReportedWithItsReason)
{
    std::string page = Local("page.htm", "page");
    std::filesystem::create_directory(folder.File("site/data"));

    FtpSession guest;
    ASSERT_EQ(guest.Connect(server.Address(), "guest", kGuestPassword, FtpMode::Passive), platform::kFtpOk)
        << guest.Error();
    // The read-only account can log in and change folders; only writing is refused.
    EXPECT_EQ(guest.ChangeFolder("data"), platform::kFtpOk) << "reading is allowed: " << guest.Error();
    EXPECT_EQ(guest.PutFile(page, "page.htm"), platform::kFtpRefused);
    EXPECT_EQ(guest.Reply(), 550);
    EXPECT_NE(guest.Error().find("page.htm"), std::string::npos) << guest.Error();
    EXPECT_EQ(guest.MakeFolder("more"), platform::kFtpRefused);
    EXPECT_EQ(guest.Reply(), 550);
    EXPECT_FALSE(IsServed("data/page.htm"));
    EXPECT_FALSE(IsServed("data/more"));

    FtpSession wrong;
    EXPECT_EQ(wrong.Connect(server.Address(), "range", "not-the-password", FtpMode::Passive),
              platform::kFtpLoginRefused);
    // A refused password gives kFtpLoginRefused with reply 530. The session is left unconnected,
    // so the following put gets kFtpNotConnected.
    EXPECT_EQ(wrong.Reply(), 530);
    EXPECT_FALSE(wrong.IsConnected());
    EXPECT_EQ(wrong.PutFile(page, "page.htm"), platform::kFtpNotConnected);
}

TEST_F(FtpSessionTest, CommandsNeedAConnectionAndAReadableLocalFile)
{
    std::string page = Local("page.htm", "page");
    FtpSession session;
    EXPECT_EQ(session.PutFile(page, "page.htm"), platform::kFtpNotConnected);
    EXPECT_EQ(session.ChangeFolder("data"), platform::kFtpNotConnected);
    EXPECT_EQ(session.MakeFolder("data"), platform::kFtpNotConnected);
    // A text that cannot be parsed as a server address gives kFtpBadName.
    EXPECT_EQ(session.Connect("not a server", "range", kPassword, FtpMode::Passive), platform::kFtpBadName);

    ASSERT_EQ(session.Connect(server.Address(), "range", kPassword, FtpMode::Passive), platform::kFtpOk);
    // A local file that cannot be read gives kFtpLocalFile, and the error names the file. No STOR
    // is sent for it, as the check below confirms.
    EXPECT_EQ(session.PutFile(".\\local\\missing.htm", "missing.htm"), platform::kFtpLocalFile);
    EXPECT_NE(session.Error().find("missing.htm"), std::string::npos) << session.Error();
    // A local folder is refused as a local file in the same way.
    EXPECT_EQ(session.PutFile(".\\local", "local"), platform::kFtpLocalFile);
    EXPECT_FALSE(IsServed("missing.htm"));
    EXPECT_FALSE(IsServed("local"));
    EXPECT_TRUE(server.Commands("STOR").empty());
    // The failed puts leave the connection open and usable.
    EXPECT_EQ(session.PutFile(page, "page.htm"), platform::kFtpOk) << "a failure leaves the session usable";

    session.Close();
    // A second Close on an already closed session is allowed. After it, commands report
    // kFtpNotConnected.
    session.Close();
    EXPECT_EQ(session.PutFile(page, "again.htm"), platform::kFtpNotConnected);
    EXPECT_FALSE(IsServed("again.htm"));
}

TEST_F(FtpSessionTest, ADeadOrSilentServerHoldsTheCallerForSecondsOnly)
{
    using Clock = std::chrono::steady_clock;
    // Small limits keep each failing case short.
    const platform::FtpLimits quick{1, 1, 1};

    // Nobody listens.
    FtpSession session;
    auto start = Clock::now();
    // Nothing listens on ClosedPort's port, so Connect gives kFtpUnreachable and names the address
    // in its error.
    EXPECT_EQ(session.Connect("127.0.0.1:" + std::to_string(ClosedPort()), "range", kPassword, FtpMode::Passive, quick),
              platform::kFtpUnreachable);
    EXPECT_FALSE(session.IsConnected());
    EXPECT_NE(session.Error().find("127.0.0.1"), std::string::npos) << session.Error();

    // Something takes the connection and never says a word.
    int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The listen backlog lets the kernel complete the TCP handshake without an accept. Connect
    // therefore succeeds at the socket level, but no greeting ever arrives, and the result must be
    // kFtpTimedOut.
    ASSERT_EQ(::listen(silent, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    start = Clock::now();
    EXPECT_EQ(session.Connect("127.0.0.1:" + std::to_string(ntohs(address.sin_port)), "range", kPassword,
                              FtpMode::Passive, quick),
              platform::kFtpTimedOut)
        << session.Error();
    // Ten seconds is a wide margin above the one-second limits, but it still catches a call that
    // waits without bound.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    ::close(silent);

    // The server hangs in the middle of a session: the command gives up,
    // and says so, in either mode; and so does the goodbye. A server just
    // thawed first takes what came in meanwhile: on a loaded computer that
    // may take longer than the session's second.
    std::string page = Local("page.htm", "page");
    // Eventually retries until the thawed server accepts a login within the small limits.
    const auto connectAfterThaw = [&](FtpMode mode) {
        return bvtest::Eventually(
            [&] { return session.Connect(server.Address(), "range", kPassword, mode, quick) == platform::kFtpOk; });
    };
    for (FtpMode mode : {FtpMode::Passive, FtpMode::Active}) {
        SCOPED_TRACE(mode == FtpMode::Active ? "active" : "passive");
        ASSERT_TRUE(connectAfterThaw(mode)) << session.Error();
        // Freeze stops the server from answering while the session's connection stays open.
        server.Freeze();
        start = Clock::now();
        EXPECT_EQ(session.PutFile(page, "page.htm"), platform::kFtpTimedOut) << session.Error();
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
        // TellsOfTimeOut checks that the error text says the command gave up for lack of time.
        EXPECT_TRUE(bvtest::TellsOfTimeOut(session.Error())) << session.Error();
        server.Thaw();
    }
    ASSERT_TRUE(connectAfterThaw(FtpMode::Active)) << session.Error();
    server.Freeze();
    start = Clock::now();
    // Close while the server is frozen must not wait for its goodbye beyond the limits.
    session.Close();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    server.Thaw();

    // The server goes away in the middle of a session.
    ASSERT_EQ(session.Connect(server.Address(), "range", kPassword, FtpMode::Passive, quick), platform::kFtpOk);
    // After Stop, any result other than kFtpOk is acceptable, as long as it comes quickly and with
    // a reason.
    server.Stop();
    start = Clock::now();
    EXPECT_NE(session.PutFile(page, "page.htm"), platform::kFtpOk);
    EXPECT_FALSE(session.Error().empty());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

// A server that answers every step in time but takes a file in slowly, or
// freezes half-way through it, holds one command no longer than its
// allowance, however the steps' own limits add up. The session ends with
// it, so the caller's next command does not wait once more.
TEST_F(FtpSessionTest, NoServerHoldsOneCommandBeyondItsAllowance)
{
    using Clock = std::chrono::steady_clock;
    server.Stop();
    // The server is restarted with the extra arguments that make it take a file in slowly.
    ASSERT_TRUE(server.Start(folder.File("site"), {{"range", kPassword, "", bvtest::kFtpAllRights}}, 300, 64 << 10))
        << server.Error();
    // At the server's pace the file would take a minute.
    std::string big = Local("big.bin", std::string(64 * 64 << 10, 'x'));
    // With these limits, the command must end between 1.5 and 10 seconds, well below the 5 + 10 +
    // 15 = 30 that the first three values add up to.
    const platform::FtpLimits limits{5, 10, 15, 2};
    for (bool freeze : {false, true}) {
        SCOPED_TRACE(freeze ? "frozen half-way" : "slow");
        FtpSession session;
        ASSERT_EQ(session.Connect(server.Address(), "range", kPassword, FtpMode::Passive, limits), platform::kFtpOk);
        // Frozen half-way: once part of the file has come in (what the slow
        // case left of it gone first).
        std::filesystem::remove(folder.File("site/big.bin"));
        std::thread freezer;
        if (freeze)
            freezer = std::thread([this] {
                std::error_code none;
                bvtest::Eventually([&] { return std::filesystem::file_size(folder.File("site/big.bin"), none) > 0; });
                server.Freeze();
            });
        const auto start = Clock::now();
        EXPECT_EQ(session.PutFile(big, "big.bin"), platform::kFtpTimedOut) << session.Error();
        const auto took = Clock::now() - start;
        // More than 1.5 seconds shows that the command used its allowance rather than failing at
        // once.
        EXPECT_GT(took, std::chrono::milliseconds(1500)) << "given up before its time";
        EXPECT_LT(took, std::chrono::seconds(10));
        // A timed-out command ends the session, so the next put returns kFtpNotConnected without
        // waiting again.
        EXPECT_FALSE(session.IsConnected());
        EXPECT_FALSE(session.Error().empty());
        EXPECT_EQ(session.PutFile(big, "big.bin"), platform::kFtpNotConnected);
        // The freezer is joined before Thaw, so its Freeze cannot land after the server has been
        // thawed.
        if (freezer.joinable())
            freezer.join();
        server.Thaw();
    }
}

TEST_F(FtpSessionTest, AConnectionTheServerDroppedIsMadeAgainInTheSameFolder)
{
    server.Stop();
    std::filesystem::create_directories(folder.File("site/web/data"));
    // The server is restarted with the argument that makes it drop a connection after an idle
    // second.
    ASSERT_TRUE(server.Start(folder.File("site"), {{"range", kPassword, "", bvtest::kFtpAllRights}}, 1))
        << server.Error();
    std::string page = Local("page.htm", "page");
    FtpSession session;
    ASSERT_EQ(session.Connect(server.Address(), "range", kPassword, FtpMode::Active), platform::kFtpOk);
    ASSERT_EQ(session.ChangeFolder("web/data"), platform::kFtpOk) << session.Error();
    // The server drops the silent connection after its idle second.
    ASSERT_TRUE(bvtest::Eventually([&] { return server.Log().find("-> 421") != std::string::npos; })) << server.Log();
    // The put still succeeds: the session logs in again, which is the second USER, and the page
    // lands in web/data, the folder it was in.
    EXPECT_EQ(session.PutFile(page, "page.htm"), platform::kFtpOk) << session.Error();
    EXPECT_EQ(Served("web/data/page.htm"), "page");
    EXPECT_EQ(server.Commands("USER").size(), 2u) << server.Log();
}

TEST_F(FtpSessionTest, NoPasswordInAnyTextOrTheServersLog)
{
    std::string page = Local("page.htm", "page");
    std::vector<std::string> texts;
    auto keep = [&](const FtpSession& session) { texts.push_back(session.Error()); };

    FtpSession session;
    // A wrong password and, below, a closed port. Neither failure's text may repeat the password
    // it was given.
    session.Connect(server.Address(), "range", "Feil-8820-passord", FtpMode::Passive);
    keep(session);
    session.Connect("127.0.0.1:" + std::to_string(ClosedPort()), "range", kPassword, FtpMode::Active);
    keep(session);
    ASSERT_EQ(session.Connect(server.Address(), "range", kPassword, FtpMode::Passive), platform::kFtpOk);
    session.ChangeFolder("missing");
    keep(session);
    session.PutFile(".\\local\\missing.htm", "x.htm");
    keep(session);
    session.PutFile(page, "missing/x.htm");
    keep(session);
    FtpSession guest;
    ASSERT_EQ(guest.Connect(server.Address(), "guest", kGuestPassword, FtpMode::Active), platform::kFtpOk);
    guest.PutFile(page, "x.htm");
    keep(guest);

    const std::string log = server.Log();
    // Three PASS commands reached the server (wrong, right and guest). The closed-port attempt
    // never got that far, and the log records the command without the password.
    EXPECT_EQ(server.Commands("PASS").size(), 3u) << log;
    for (const char* password : {kPassword, kGuestPassword, "Feil-8820-passord"}) {
        EXPECT_EQ(log.find(password), std::string::npos) << password;
        for (const std::string& text : texts) {
            // Each collected text is non-empty, so every step in the list really failed and left a
            // reason.
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find(password), std::string::npos) << text;
        }
    }
}
