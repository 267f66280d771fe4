#include "platform/process/PagesAhead.h"

#include <QByteArray>
#include <QFile>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace pages_ahead_test {

struct MapsCase {
    const char* name;
    const char* maps;
    std::size_t bytes;
    std::vector<PagesAhead::Range> found;
};

class PagesAheadMaps : public testing::TestWithParam<MapsCase> {};

TEST_P(PagesAheadMaps, FindsTheReadableWritableSharedMappingsOfTheSize)
{
    const MapsCase& c = GetParam();
    EXPECT_EQ(PagesAhead::sharedMappings(QByteArray(c.maps), c.bytes, 4096), c.found);
}

// A screen of 1440 × 900 at 4 bytes a pixel is 5,184,000 bytes: 1,266 pages, 0x4f2000.
INSTANTIATE_TEST_SUITE_P(
    Lists, PagesAheadMaps,
    testing::Values(
        MapsCase{"RoundedUpToWholePages", "7f0000000000-7f00004f2000 rw-s 00000000 00:01 7 /memfd:xorg (deleted)\n",
                 5184000, {{0x7f0000000000, 0x4f2000}}},
        MapsCase{"OnlySharedWritableOnes",
                 "7f0000000000-7f00004f2000 rw-p 00000000 00:00 0 \n"
                 "7f1000000000-7f10004f2000 r--s 00000000 00:01 7 /memfd:a\n"
                 "7f2000000000-7f20004f2000 -w-s 00000000 00:01 7 /memfd:b\n"
                 "7f3000000000-7f30004f2000 rw-s 00000000 00:01 7 /SYSV00000000 (deleted)",
                 5184000, {{0x7f3000000000, 0x4f2000}}},
        MapsCase{"OnlyOfTheSize",
                 "7f0000000000-7f00004f1000 rw-s 00000000 00:01 7 /memfd:xorg (deleted)\n"
                 "7f1000000000-7f10004f3000 rw-s 00000000 00:01 7 /memfd:xorg (deleted)\n",
                 5184000, {}},
        MapsCase{"EveryOneOfTheSize",
                 "7f0000000000-7f0000002000 rw-s 00000000 00:01 7 /memfd:a\n"
                 "55d0c0000000-55d0c0001000 r-xp 00001000 08:01 99 /usr/bin/x\n"
                 "7f1000000000-7f1000002000 rw-s 00000000 00:01 8 /memfd:b\n",
                 8192, {{0x7f0000000000, 0x2000}, {0x7f1000000000, 0x2000}}},
        MapsCase{"NothingForNoBytes", "7f0000000000-7f0000000000 rw-s 00000000 00:01 7 /memfd:a\n", 0, {}},
        MapsCase{"MalformedLinesSkipped",
                 "\n"
                 "garbage\n"
                 "zz-7f0000001000 rw-s 0 0 0\n"
                 "7f0000002000-7f0000001000 rw-s 00000000 00:01 7 /memfd:backwards\n"
                 "7f0000000000-7f0000001000\n"
                 "7f0000000000-7f0000001000 rw-s 00000000 00:01 7 /memfd:a",
                 4096, {{0x7f0000000000, 0x1000}}}),
    [](const testing::TestParamInfo<MapsCase>& info) { return info.param.name; });

std::size_t pageSize()
{
    return std::size_t(::sysconf(_SC_PAGESIZE));
}

// The pages of [start, start + length) present in memory, by mincore.
std::size_t presentPages(void* start, std::size_t length)
{
    std::vector<unsigned char> present((length + pageSize() - 1) / pageSize());
    if (::mincore(start, length, present.data()) != 0)
        return 0;
    std::size_t count = 0;
    for (unsigned char page : present)
        count += page & 1;
    return count;
}

// Shared memory as the X server hands a buffer over: a file of its own, mapped shared.
struct SharedMapping {
    explicit SharedMapping(std::size_t bytes) : length(bytes)
    {
        fd = ::memfd_create("pages-ahead-test", MFD_CLOEXEC);
        if (fd >= 0 && ::ftruncate(fd, off_t(bytes)) == 0)
            address = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    ~SharedMapping()
    {
        if (address != MAP_FAILED)
            ::munmap(address, length);
        if (fd >= 0)
            ::close(fd);
    }
    PagesAhead::Range range() const { return {reinterpret_cast<std::uintptr_t>(address), length}; }

    std::size_t length;
    int fd = -1;
    void* address = MAP_FAILED;
};

// Populating needs Linux 5.14: on an older kernel nothing is made present.
bool populates()
{
    SharedMapping probe(pageSize());
    return probe.address != MAP_FAILED && ::madvise(probe.address, probe.length, MADV_POPULATE_WRITE) == 0;
}

TEST(PagesAhead, MakesEveryPageOfARangePresentWithoutWritingIt)
{
    if (!populates())
        GTEST_SKIP() << "the kernel makes no pages present ahead";
    // An odd number of pages: the last slice is shorter.
    const std::size_t pages = 32 * 3 + 5;
    SharedMapping mapping(pages * pageSize());
    ASSERT_NE(mapping.address, MAP_FAILED);
    ASSERT_EQ(presentPages(mapping.address, mapping.length), 0u);

    QThreadPool pool;
    PagesAhead::makePresentFromEnd(pool, mapping.range(), 3);
    pool.waitForDone();

    EXPECT_EQ(presentPages(mapping.address, mapping.length), pages);
    const auto* bytes = static_cast<const unsigned char*>(mapping.address);
    EXPECT_TRUE(std::all_of(bytes, bytes + mapping.length, [](unsigned char byte) { return byte == 0; }));
}

TEST(PagesAhead, FindsThisProcessNewSharedMappingOfTheSize)
{
    if (!populates())
        GTEST_SKIP() << "the kernel makes no pages present ahead";
    // A size no other mapping of the test is likely to have.
    const std::size_t pages = 317;
    const std::size_t bytes = pages * pageSize() - 100;
    SharedMapping someoneElses(bytes);
    ASSERT_NE(someoneElses.address, MAP_FAILED);
    const std::vector<PagesAhead::Range> before = PagesAhead::sharedMappings(bytes);
    ASSERT_EQ(before, (std::vector<PagesAhead::Range>{{someoneElses.range().start, pages * pageSize()}}));
    SharedMapping ours(bytes);
    ASSERT_NE(ours.address, MAP_FAILED);

    QThreadPool pool;
    const std::shared_ptr<PagesAhead::Pass> pass = PagesAhead::makeSharedMappingsPresent(pool, bytes, 2, before);
    // The search starts the slices' jobs before it ends: all of them are done then.
    pool.waitForDone();
    pass->end();

    EXPECT_EQ(presentPages(ours.address, ours.length), pages);
    EXPECT_EQ(presentPages(someoneElses.address, someoneElses.length), 0u);
}

TEST(PagesAhead, MakesANewSharedMappingPresentUnreadWithNoPassToEnd)
{
    if (!populates())
        GTEST_SKIP() << "the kernel makes no pages present ahead";
    const std::size_t pages = 149;
    const std::size_t bytes = pages * pageSize() - 7;
    SharedMapping someoneElses(bytes);
    ASSERT_NE(someoneElses.address, MAP_FAILED);
    const std::vector<PagesAhead::Range> before = PagesAhead::sharedMappings(bytes);
    SharedMapping ours(bytes);
    ASSERT_NE(ours.address, MAP_FAILED);

    QThreadPool pool;
    PagesAhead::makeSharedMappingsPresentUnread(pool, bytes, 2, before);
    pool.waitForDone();

    EXPECT_EQ(presentPages(ours.address, ours.length), pages);
    EXPECT_EQ(presentPages(someoneElses.address, someoneElses.length), 0u);
}

TEST(PagesAhead, APassEndedBeforeItsJobsRunLeavesTheMappingAlone)
{
    if (!populates())
        GTEST_SKIP() << "the kernel makes no pages present ahead";
    const std::size_t bytes = 211 * pageSize();
    SharedMapping mapping(bytes);
    ASSERT_NE(mapping.address, MAP_FAILED);

    // One thread, held until the pass has ended: then the owner may free the mapping.
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QSemaphore held;
    pool.start([&held] { held.acquire(); });
    const std::shared_ptr<PagesAhead::Pass> pass = PagesAhead::makeSharedMappingsPresent(pool, bytes, 2, {});
    pass->end();
    held.release();
    pool.waitForDone();

    EXPECT_EQ(presentPages(mapping.address, mapping.length), 0u);
}

TEST(PagesAhead, ARangeMappedAgainReadOnlyMeanwhileIsLeftAlone)
{
    SharedMapping mapping(8 * pageSize());
    ASSERT_NE(mapping.address, MAP_FAILED);
    const PagesAhead::Range old = mapping.range();
    // Freed, and its addresses taken by memory only ever read: neither written (which
    // would crash) nor read into presence.
    void* again = ::mmap(mapping.address, mapping.length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    ASSERT_EQ(again, mapping.address);

    QThreadPool pool;
    PagesAhead::makePresentFromEnd(pool, old, 2);
    pool.waitForDone();

    EXPECT_EQ(presentPages(again, mapping.length), 0u);
}

// The flags /proc/self/smaps gives the mapping that holds address ("VmFlags: rd wr …").
QByteArray mappingFlags(std::uintptr_t address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        bool startRead = false, endRead = false;
        const auto start = dash > 0 ? line.first(dash).toULongLong(&startRead, 16) : 0;
        const auto end = space > dash ? line.sliced(dash + 1, space - dash - 1).toULongLong(&endRead, 16) : 0;
        if (startRead && endRead)
            inside = start <= address && address < end;
        else if (inside && line.startsWith("VmFlags:"))
            return line;
    }
    return {};
}

TEST(PagesAhead, HeapRoomAheadIsPresentAndTakesTheBlocksThatWouldBeMappedOfTheirOwn)
{
    if (!populates())
        GTEST_SKIP() << "the kernel makes no pages present ahead";
    const std::size_t bytes = std::size_t(8) << 20;
    QThreadPool pool;
    const PagesAhead::Range room = PagesAhead::heapRoomAhead(pool, bytes);
    pool.waitForDone();
    ASSERT_GE(room.length, bytes - pageSize());

    // Left at the top, not given back, and every page there before the first write.
    EXPECT_GE(::mallinfo2().keepcost, room.length);
    EXPECT_EQ(presentPages(reinterpret_cast<void*>(room.start), room.length), room.length / pageSize());
    // A block over malloc's first threshold (128 KB), as a decoded image is, is cut
    // from the room rather than mapped and faulted afresh.
    // (The heap's top may begin a little below the room, a free block's bytes before it.)
    const std::size_t blockBytes = std::size_t(1) << 20;
    void* volatile block = std::malloc(blockBytes);
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    std::free(block);
    EXPECT_GE(at + blockBytes, room.start + pageSize());
    EXPECT_LE(at + blockBytes, room.start + room.length);
    // Huge pages asked for an aligned 2 MB stretch within it (kernels built with them).
    const std::uintptr_t huge = (room.start + (std::uintptr_t(2) << 20) - 1) / (std::uintptr_t(2) << 20)
        * (std::uintptr_t(2) << 20);
    if (QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"))) {
        EXPECT_TRUE(mappingFlags(huge).split(' ').contains("hg")) << mappingFlags(huge).constData();
    }
}

} // namespace pages_ahead_test
