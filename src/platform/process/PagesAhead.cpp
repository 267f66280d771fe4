#include "PagesAhead.h"

#include <QFile>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <unistd.h>

namespace PagesAhead {

// A slice of a pass's work: holds the pass open while the slice is under way.
class PassSlice {
public:
    explicit PassSlice(Pass* pass) : m_pass(pass)
    {
        if (m_pass)
            m_pass->m_mutex.lock_shared();
    }
    ~PassSlice()
    {
        if (m_pass)
            m_pass->m_mutex.unlock_shared();
    }
    PassSlice(const PassSlice&) = delete;
    PassSlice& operator=(const PassSlice&) = delete;
    bool open() const { return !m_pass || !m_pass->m_ended; }

private:
    Pass* m_pass;
};

void Pass::end()
{
    std::unique_lock lock(m_mutex);
    m_ended = true;
}

namespace {

// Pages made present by one call: the call holds the address space's lock for
// reading meanwhile, which a thread mapping or unmapping memory waits for.
constexpr std::size_t pagesPerSlice = 32;

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(::sysconf(_SC_PAGESIZE));
    return size;
}

// The stretch of a huge page, as the kernel maps one for anonymous memory on x86-64
// and most other 64-bit systems; on others the request is only a wasted call.
constexpr std::uintptr_t hugePageSize = std::uintptr_t(2) << 20;

constexpr std::uintptr_t roundUp(std::uintptr_t value, std::uintptr_t step)
{
    return (value + step - 1) / step * step;
}

constexpr std::uintptr_t roundDown(std::uintptr_t value, std::uintptr_t step)
{
    return value / step * step;
}

// Which way the slices of a range are taken: toward the writer's first pages, which
// it reaches last, or ahead of a writer that goes slowly from the start.
enum class Direction { FromEnd, FromStart };

// The first access from user space to a present page, which a virtual machine that
// shadows the page tables charges to whichever thread makes it first. A read: the
// owner may be writing the page meanwhile.
void readEachPage(std::uintptr_t start, std::size_t length)
{
    for (std::uintptr_t page = start; page < start + length; page += pageSize())
        static_cast<void>(*reinterpret_cast<const volatile char*>(page));
}

void makePresent(QThreadPool& pool, Range range, int threads, Direction direction, std::shared_ptr<Pass> pass = {})
{
    const std::size_t slice = pagesPerSlice * pageSize();
    const std::size_t slices = (range.length + slice - 1) / slice;
    if (slices == 0)
        return;
    // The slices taken so far.
    auto taken = std::make_shared<std::atomic<std::size_t>>(0);
    auto work = [range, slice, slices, taken, direction, pass] {
        for (std::size_t i = taken->fetch_add(1); i < slices; i = taken->fetch_add(1)) {
            // How far the slice begins from the side the slices start at, and its bytes.
            const std::size_t behind = i * slice;
            const std::size_t length = std::min(slice, range.length - behind);
            const std::size_t offset = direction == Direction::FromStart ? behind : range.length - behind - length;
            const std::uintptr_t start = range.start + offset;
            PassSlice inPass(pass.get());
            if (!inPass.open())
                return;
            // Refused (ENOMEM, EINVAL, EFAULT) once the range is no longer mapped writable
            // memory, or by a kernel older than 5.14: nothing is lost but time.
            if (::madvise(reinterpret_cast<void*>(start), length, MADV_POPULATE_WRITE) != 0)
                return;
            // Its owner keeps the range mapped until the pass ends, which waits for this slice.
            if (pass)
                readEachPage(start, length);
        }
    };
    for (int i = 0; i < std::max(threads, 1); ++i)
        pool.start(work);
}

// This process's mappings as /proc/self/maps lists them; empty where it can't be read.
QByteArray processMappings()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Read whole: a size of zero is told for it.
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return maps.readAll();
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

void makePresentFromEnd(QThreadPool& pool, Range range, int threads, std::shared_ptr<Pass> pass)
{
    makePresent(pool, range, threads, Direction::FromEnd, std::move(pass));
}

std::vector<Range> sharedMappings(std::size_t bytes)
{
    return sharedMappings(processMappings(), bytes, pageSize());
}

namespace {

// Finds the shared mappings `bytes` long but `before` on pool, and makes them present
// there; with a pass, reads each page too.
void findAndMakePresent(QThreadPool& pool, std::size_t bytes, int threads, std::vector<Range> before,
                        std::shared_ptr<Pass> pass)
{
    pool.start([&pool, bytes, threads, pass = std::move(pass), before = std::move(before)] {
        for (const Range& range : sharedMappings(processMappings(), bytes, pageSize())) {
            if (std::find(before.begin(), before.end(), range) == before.end())
                makePresentFromEnd(pool, range, threads, pass);
        }
    });
}

} // namespace

std::shared_ptr<Pass> makeSharedMappingsPresent(QThreadPool& pool, std::size_t bytes, int threads,
                                                std::vector<Range> before)
{
    auto pass = std::make_shared<Pass>();
    findAndMakePresent(pool, bytes, threads, std::move(before), pass);
    return pass;
}

void makeSharedMappingsPresentUnread(QThreadPool& pool, std::size_t bytes, int threads, std::vector<Range> before)
{
    findAndMakePresent(pool, bytes, threads, std::move(before), nullptr);
}

void askHugePages(void* start, std::size_t length)
{
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t hugeStart = roundUp(from, hugePageSize);
    const std::uintptr_t hugeEnd = roundDown(from + length, hugePageSize);
    if (hugeEnd > hugeStart)
        ::madvise(reinterpret_cast<void*>(hugeStart), hugeEnd - hugeStart, MADV_HUGEPAGE);
}

Range heapRoomAhead(QThreadPool& pool, std::size_t bytes)
{
#ifdef __GLIBC__
    // A block this large is mapped of its own (malloc's threshold is 128 KB at first).
    // Freed, it raises that threshold to its size and the one for giving the heap's
    // top back to twice that, as glibc does by itself once a program frees such a
    // block. The same block asked again is then cut from the heap, which grows by
    // it, and freed it stays as room at the heap's top. Thresholds set by mallopt
    // instead would stay fixed: blocks above them mapped and faulted afresh each.
    // The pointers are volatile: a block freed unused may otherwise never be asked for.
    void* volatile mapped = ::malloc(bytes);
    ::free(mapped);
    void* volatile cut = ::malloc(bytes);
    const auto start = reinterpret_cast<std::uintptr_t>(cut);
    ::free(cut);
    const auto top = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    // Not in the heap: it could not grow (memory short, a heap of a few pages), or
    // another malloc stands in for glibc's (a preloaded one, a memory checker's), whose
    // blocks the heap glibc counts holds none of.
    if (start == 0 || start > top || top - start < bytes || top - start > ::mallinfo2().arena)
        return {};
    const Range room{roundUp(start, pageSize()), roundDown(top, pageSize()) - roundUp(start, pageSize())};
    // A huge page maps a whole aligned 2 MB stretch at one fault. Glibc does the same
    // for its heap under its tunable glibc.malloc.hugetlb=1, which only reaches a
    // program from its environment at exec.
    askHugePages(reinterpret_cast<void*>(room.start), room.length);
    // From the start, where the heap's next blocks are cut, ahead of the thread writing them.
    makePresent(pool, room, 1, Direction::FromStart);
    return room;
#else
    Q_UNUSED(pool);
    Q_UNUSED(bytes);
    return {};
#endif
}

} // namespace PagesAhead
