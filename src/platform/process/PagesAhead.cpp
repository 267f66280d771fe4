#include "PagesAhead.h"

#include <QFile>
#include <QThreadPool>

#include <atomic>
#include <memory>

#include <sys/mman.h>
#include <unistd.h>

namespace PagesAhead {

namespace {

// Pages made present by one call: the call holds the address space's lock for
// reading meanwhile, which a thread mapping or unmapping memory waits for.
constexpr std::size_t pagesPerSlice = 32;

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(::sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

std::vector<Range> sharedMappings(QByteArrayView maps, std::size_t bytes, std::size_t pageSize)
{
    const std::size_t wanted = (bytes + pageSize - 1) / pageSize * pageSize;
    std::vector<Range> found;
    if (wanted == 0)
        return found;
    qsizetype from = 0;
    while (from < maps.size()) {
        qsizetype end = maps.indexOf('\n', from);
        if (end < 0)
            end = maps.size();
        // "start-end perms offset device inode path", addresses in hexadecimal.
        const QByteArrayView line = maps.sliced(from, end - from);
        from = end + 1;
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash <= 0 || space <= dash || line.size() < space + 5)
            continue;
        bool startRead = false, endRead = false;
        const std::uintptr_t start = line.first(dash).toULongLong(&startRead, 16);
        const std::uintptr_t stop = line.sliced(dash + 1, space - dash - 1).toULongLong(&endRead, 16);
        const QByteArrayView perms = line.sliced(space + 1, 4);
        if (!startRead || !endRead || stop <= start || perms[0] != 'r' || perms[1] != 'w' || perms[3] != 's')
            continue;
        if (stop - start == wanted)
            found.push_back({start, wanted});
    }
    return found;
}

void makePresentFromEnd(QThreadPool& pool, Range range, int threads)
{
    const std::size_t slice = pagesPerSlice * pageSize();
    const std::size_t slices = (range.length + slice - 1) / slice;
    if (slices == 0)
        return;
    // The slices taken so far, counted from the end.
    auto taken = std::make_shared<std::atomic<std::size_t>>(0);
    auto work = [range, slice, slices, taken] {
        for (std::size_t i = taken->fetch_add(1); i < slices; i = taken->fetch_add(1)) {
            const std::size_t offset = range.length > (i + 1) * slice ? range.length - (i + 1) * slice : 0;
            const std::size_t length = range.length - i * slice - offset;
            // Refused (ENOMEM, EINVAL, EFAULT) once the range is no longer one mapping of
            // writable memory, or by a kernel older than 5.14: nothing is lost but time.
            if (::madvise(reinterpret_cast<void*>(range.start + offset), length, MADV_POPULATE_WRITE) != 0)
                return;
        }
    };
    for (int i = 0; i < std::max(threads, 1); ++i)
        pool.start(work);
}

void makeSharedMappingsPresent(QThreadPool& pool, std::size_t bytes, int threads)
{
    pool.start([&pool, bytes, threads] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        // Read whole: a size of zero is told for it.
        if (!maps.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return;
        const QByteArray text = maps.readAll();
        for (const Range& range : sharedMappings(text, bytes, pageSize()))
            makePresentFromEnd(pool, range, threads);
    });
}

} // namespace PagesAhead
