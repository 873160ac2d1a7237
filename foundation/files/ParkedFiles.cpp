#include "foundation/files/ParkedFiles.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace parked_files {
namespace {

struct Parked {
    std::string path;
    platform::NativeFile::Access access;
    platform::NativeFile file;
    int64_t sinceUs;
};

std::mutex g_mutex;
// The computer's own steady clock: a test's clock standing still must not
// keep descriptors open for good.
int64_t NowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::vector<Parked> g_parked;  // oldest first

// Lets go of the ones parked too long, under the mutex; their closes happen
// in the caller's scope, after it.
void Expire(std::vector<Parked>& closing, int64_t nowUs)
{
    auto old = std::find_if(g_parked.begin(), g_parked.end(),
                            [&](const Parked& p) { return nowUs - p.sinceUs < kParkedUs; });
    std::move(g_parked.begin(), old, std::back_inserter(closing));
    g_parked.erase(g_parked.begin(), old);
}

}  // namespace

void Park(const std::string& nativePath, platform::NativeFile::Access access, platform::NativeFile&& file)
{
    if (!file.IsOpen() || nativePath.empty())
        return;
    const int64_t now = NowUs();
    std::vector<Parked> closing;
    std::lock_guard<std::mutex> hold(g_mutex);
    Expire(closing, now);
    if (static_cast<int>(g_parked.size()) >= kMostParked) {
        closing.push_back(std::move(g_parked.front()));
        g_parked.erase(g_parked.begin());
    }
    g_parked.push_back({nativePath, access, std::move(file), now});
}

bool Take(const std::string& nativePath, platform::NativeFile::Access access, platform::NativeFile& file,
          int64_t* size, bool look)
{
    platform::NativeFile taken;
    {
        std::vector<Parked> closing;
        std::lock_guard<std::mutex> hold(g_mutex);
        Expire(closing, NowUs());
        // The one parked last: the likeliest to be still in the page cache's
        // and the name's good books, and the one a loop over files meets.
        auto it = std::find_if(g_parked.rbegin(), g_parked.rend(), [&](const Parked& p) {
            return p.access == access && p.path == nativePath;
        });
        if (it == g_parked.rend())
            return false;
        taken = std::move(it->file);
        g_parked.erase(std::next(it).base());
    }
    int64_t length = -1;
    if (look && platform::IdentityOfResolved(nativePath, &length) != taken.Identity())
        return false;  // closed with `taken`
    file = std::move(taken);
    if (size != nullptr)
        *size = length;
    return true;
}

void Drop(const std::string& nativePath)
{
    std::vector<Parked> closing;
    std::lock_guard<std::mutex> hold(g_mutex);
    auto keep = std::stable_partition(g_parked.begin(), g_parked.end(),
                                      [&](const Parked& p) { return p.path != nativePath; });
    std::move(keep, g_parked.end(), std::back_inserter(closing));
    g_parked.erase(keep, g_parked.end());
}

void DropAll()
{
    std::vector<Parked> closing;
    std::lock_guard<std::mutex> hold(g_mutex);
    closing.swap(g_parked);
}

}  // namespace parked_files
