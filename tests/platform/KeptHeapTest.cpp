// The heap a program keeps from its start: a block of the PDF engine's page buffers' size (10 MB)
// comes from the heap rather than a mapping of its own, and once freed it stays with the heap for
// the next page instead of going back to the system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>

// Under AddressSanitizer every block comes from the sanitizer's own allocator, which the C
// library's setting does not steer.
#if defined(__SANITIZE_ADDRESS__)
#define WEXIL_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WEXIL_OWN_ALLOCATOR 1
#endif
#endif

namespace {

TEST(KeptHeap, APageBufferComesFromTheHeapAndStaysWithIt)
{
#ifdef WEXIL_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator is not the C library's heap";
#endif
    constexpr size_t kBuffer = 10 * 1024 * 1024;
    const size_t mappedBefore = mallinfo2().hblkhd;
    void* buffer = std::malloc(kBuffer);
    ASSERT_NE(buffer, nullptr);
    std::memset(buffer, 1, kBuffer);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "the buffer was mapped on its own";
    std::free(buffer);
    EXPECT_GE(mallinfo2().fordblks, kBuffer) << "the freed buffer went back to the system";
}

}  // namespace
#endif
