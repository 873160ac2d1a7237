/*
 * Writes the web pages and the fixed empty-list page, and computes the marks the upload compares:
 * an 8-bit block-weighted sum, the size and a SHA-256 digest. UploadTable keeps the last mark sent
 * for each name. A file counts as changed when any part of its mark differs.
 */
#include "results/lists/web/WebFiles.h"

#include "foundation/files/BVLog.h"
#include "platform/files/FileSystem.h"
#include "platform/files/PageFiles.h"
#include "platform/files/SystemPath.h"
#include "results/data/ResStrings.h"
#include "results/lists/base/ListContext.h"
#include "results/lists/files/CellText.h"

#include <openssl/evp.h>

#include <cstdio>

namespace results {
namespace {

// The old sum weighs the bytes of blocks this long.
constexpr int kChecksumBlock = 200;

}  // namespace

std::string WebTitleLine() { return std::string("<title>BVRes - ") + kMakerWebAddress + "</title>\r\n"; }

std::string WebCharsetLine() { return "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"; }

bool WriteWebFile(ListContext& list, const std::string& path, const std::string& bytes)
{
    // The web step remakes pages that mostly come out as they were.
    if (int rc = platform::WriteFileUnlessSame(path, bytes); rc != 0) {
        // On failure, the nonzero write code goes to the list context, and onPageWritten is not
        // called.
        list.NotWritten(path, rc);
        return false;
    }
    if (list.onPageWritten)
        list.onPageWritten(path);
    return true;
}

bool WriteEmptyPage(ListContext& list, const std::string& path, const std::string& title, const std::string& message)
{
    // HtmlText escapes the title and message so that program text cannot become markup. Every line
    // ends in CRLF, like the title and charset lines.
    const std::string page = "<html>\r\n<head>\r\n" + WebCharsetLine() + "<basefont face=\"arial\">\r\n" + WebTitleLine() +
                             "</head><body bgcolor=\"#FFFFDF\">\r\n" +
                             "<center><font color=\"red\"><H2><u><b>" + HtmlText(title) + "</b></u></H2></font></center>\r\n" +
                             "<center><font color=\"red\"><H3><u><b>" + HtmlText(message) +
                             "</b></u></H3></font></center>\r\n</HTML>\r\n";
    return WriteWebFile(list, path, page);
}

uint8_t FileChecksum(const std::string& path)
{
    std::FILE* f = std::fopen(platform::NativePath(path).c_str(), "rb");
    if (!f)
        return 0;
    uint8_t sum = 0;
    unsigned char block[kChecksumBlock];
    for (;;) {
        // Weights restart at 0 in each block. For example, the bytes 5, 7, 9 add 0 + 7 + 18 = 25,
        // taken modulo 256.
        const size_t n = std::fread(block, 1, sizeof block, f);
        // The weight starts again in every block, so its first byte never counts.
        for (size_t i = 0; i < n; ++i)
            sum = static_cast<uint8_t>(sum + block[i] * i);
        // A short read marks the end of the file, so a file of exactly 200 bytes takes one more
        // read that returns 0 bytes.
        if (n < sizeof block)
            break;
    }
    std::fclose(f);
    return sum;
}

bool UploadMarkOf(const std::string& path, UploadMark& mark)
{
    mark = UploadMark{};
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes))
        return false;
    // This is the same sum as FileChecksum, with i % 200 restarting the weight in each block,
    // computed over the bytes read whole.
    uint8_t sum = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        sum = static_cast<uint8_t>(sum + static_cast<unsigned char>(bytes[i]) * (i % kChecksumBlock));
    mark.checksum = sum;
    mark.size = static_cast<int64_t>(bytes.size());
    unsigned int length = 0;
    // The digest must fill all 32 bytes. If it fails, the result is false even though checksum and
    // size are already set.
    return EVP_Digest(bytes.data(), bytes.size(), mark.digest.data(), &length, EVP_sha256(), nullptr) == 1 &&
           length == mark.digest.size();
}

bool UploadTable::IsChanged(const std::string& name, const UploadMark& mark) const
{
    const auto sent = m_files.find(name);
    // A name never recorded counts as changed. Otherwise the whole stored mark (sum, size and
    // digest) must equal the new one.
    return sent == m_files.end() || !(sent->second == mark);
}

bool UploadTable::Record(const std::string& name, const UploadMark& mark)
{
    if (name.empty())
        return false;
    // Replaces the mark of a name that was already sent.
    m_files.insert_or_assign(name, mark);
    return true;
}

}  // namespace results
