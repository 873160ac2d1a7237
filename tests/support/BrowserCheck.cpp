#include "BrowserCheck.h"

#include "RunCommand.h"
#include "TempFolder.h"

#include "platform/system/Codepage.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bvtest {
namespace {

// Asks the page in the frame, once it loaded, for each of its pictures and
// each picture it links to.
const char* const kCheckPage = R"HTML(<html><body><iframe id="page" width="1000" height="600"></iframe>
<pre id="out">not loaded</pre>
<script>
const frame = document.getElementById('page');
function shown(url) {
  try { return decodeURIComponent(url); } catch (e) { return url; }
}
// A picture a link leads to, loaded as the browser would show it.
function loads(url) {
  return new Promise(function (done) {
    const img = new Image();
    img.onload = function () { done(img.naturalWidth > 0); };
    img.onerror = function () { done(false); };
    img.src = url;
  });
}
frame.onload = async function () {
  let lines = [];
  try {
    const page = frame.contentDocument;
    for (const img of page.images)
      lines.push((img.complete && img.naturalWidth > 0 ? 'found ' : 'broken ') + shown(img.src));
    for (const link of page.querySelectorAll('a[href]')) {
      if (!/\.png$/i.test(link.pathname))
        continue;
      lines.push(((await loads(link.href)) ? 'found ' : 'broken ') + shown(link.href));
    }
  } catch (e) {
    lines.push('error ' + e);
  }
  document.getElementById('out').textContent = lines.join('\n') + '\nend';
};
frame.src = location.hash.substring(1);
</script></body></html>
)HTML";

// The web server: the root's files, and the check's page under a name of
// its own; a line per request in the log.
const char* const kServerScript = R"PY(
import functools, http.server, sys
root, check, log = sys.argv[1], sys.argv[2], sys.argv[3]
class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith('/__pictures__.htm'):
            body = open(check, 'rb').read()
            self.send_response(200)
            self.send_header('Content-Type', 'text/html')
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()
    def log_request(self, code='-', size='-'):
        with open(log, 'a', encoding='utf-8') as f:
            f.write('%s %s\n' % (self.requestline, code))
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=root))
print('port %d' % server.server_address[1], flush=True)
server.serve_forever()
)PY";

std::string Chromium(const std::string& scratch, const std::string& profile)
{
    // A profile of its own for every run: nothing carried from one to the next.
    return "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir='" + scratch + "/" +
           profile + "'";
}

// Shared by every browser run in this process, so Fresh names such as "chromium-check-1" and then
// "chromium-shot-2" never repeat, and no run reuses an earlier run's profile folder.
int g_runs = 0;

std::string Fresh(const std::string& what) { return what + "-" + std::to_string(++g_runs); }

void Write(const std::string& path, const std::string& text)
{
    // Binary mode writes the text byte for byte; a failed open writes nothing and reports nothing.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace

bool HaveChromium()
{
    int status = -1;
    // command -v exits with 0 only when the shell finds chromium, so the output itself is not
    // needed.
    RunCommand("command -v chromium > /dev/null", &status);
    return status == 0;
}

std::string UrlPath(const std::string& utf8Path)
{
    // Each name as the programs name their files to a page.
    std::string out;
    size_t start = 0;
    // Splits at each '/' and converts and encodes each name on its own, so the slashes between
    // names stay as they are.
    for (size_t slash; (slash = utf8Path.find('/', start)) != std::string::npos; start = slash + 1)
        out += platform::UrlName(platform::Utf8ToCp1252(utf8Path.substr(start, slash - start))) + "/";
    return out + platform::UrlName(platform::Utf8ToCp1252(utf8Path.substr(start)));
}

std::string FileUrl(const std::string& nativePath)
{
    // Made absolute and lexically normal first, so "." and ".." names are gone before the path is
    // encoded.
    return "file://" + UrlPath(std::filesystem::absolute(nativePath).lexically_normal().string());
}

PagePictures PicturesOf(const std::string& url, const std::string& scratch)
{
    PagePictures result;
    // From a web server the check's page is the server's own; for a local
    // page it lies in the scratch folder, and files may look at files.
    std::string check;
    std::string flags;
    if (url.rfind("http://", 0) == 0) {
        check = url.substr(0, url.find('/', 7)) + "/__pictures__.htm";
    } else {
        Write(scratch + "/__pictures__.htm", kCheckPage);
        check = FileUrl(scratch + "/__pictures__.htm");
        flags = " --allow-file-access-from-files";
    }
    int status = -1;
    // The target goes after "#", where the script reads it via location.hash; the virtual time
    // budget lets the frame and the awaited link pictures load before the DOM is dumped, and
    // stderr is dropped so only the DOM is parsed.
    const std::string dom = RunCommand(Chromium(scratch, Fresh("chromium-check")) + flags +
                                           " --virtual-time-budget=5000 --dump-dom '" + check + "#" + url +
                                           "' 2> /dev/null",
                                       &status);
    const size_t from = dom.find("<pre id=\"out\">");
    const size_t to = dom.find("</pre>", from);
    if (status != 0 || from == std::string::npos || to == std::string::npos) {
        result.error = "no answer from the browser (status " + std::to_string(status) + ")";
        return result;
    }
    // 14 is the length of the opening pre tag searched for above.
    std::istringstream lines(dom.substr(from + 14, to - from - 14));
    bool ended = false;
    // A page whose script never ran still shows "not loaded", which lands in error; "error ..."
    // lines from the script's catch land there too.
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("found ", 0) == 0)
            result.found.push_back(line.substr(6));
        else if (line.rfind("broken ", 0) == 0)
            result.broken.push_back(line.substr(7));
        else if (line == "end")
            ended = true;
        else
            result.error += line;
    }
    // Only when no other line explains the missing "end", so a more specific error is kept.
    if (!ended && result.error.empty())
        result.error = "the page did not load";
    return result;
}

bool ScreenshotOf(const std::string& url, const std::string& png, int width, int height, const std::string& scratch,
                  std::string* output)
{
    // Removing the old file first means the exists check below reflects this run alone.
    std::filesystem::remove(png);
    int status = -1;
    const std::string said =
        RunCommand(Chromium(scratch, Fresh("chromium-shot")) + " --virtual-time-budget=3000 --window-size=" +
                       std::to_string(width) + "," + std::to_string(height) + " --screenshot='" + png + "' '" + url +
                       "' 2>&1",
                   &status);
    if (output)
        *output = said;
    // A zero status alone is not trusted; the file must exist.
    return status == 0 && std::filesystem::exists(png);
}

// Resetting the ChildProgram kills and reaps the python process.
WebServer::~WebServer() { m_server.reset(); }

bool WebServer::Start(const std::string& root, const std::string& scratch)
{
    // Both files must exist before the spawn: the script is run from disk and reads the checking
    // page again on each request for it.
    Write(scratch + "/web-server.py", kServerScript);
    Write(scratch + "/__pictures__.htm", kCheckPage);
    m_log = scratch + "/web-server.log";
    m_server = std::make_unique<ChildProgram>(
        std::vector<std::string>{"/usr/bin/python3", scratch + "/web-server.py", root, scratch + "/__pictures__.htm",
                                 m_log},
        std::vector<std::string>{}, scratch + "/web-server.out");
    // WaitForText fails at once if python ended before printing its port, which it prints with
    // flush so it reaches the output file.
    if (!m_server->Started() || !m_server->WaitForText("port "))
        return false;
    const std::string out = m_server->Output();
    // Port 0 was asked of the system, so the real port is read from the digits after "port ".
    m_port = std::stoi(out.substr(out.find("port ") + 5));
    return m_port > 0;
}

std::string WebServer::Url(const std::string& utf8Path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + UrlPath(utf8Path);
}

// The handler appends one line per request to this file, so the log grows over the server's life.
std::string WebServer::Log() const { return TempFolder::Read(m_log); }

}  // namespace bvtest
