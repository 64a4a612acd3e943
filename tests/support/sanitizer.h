// Whether the tests run under the address sanitizer. Its allocator answers a
// request beyond any machine with its own report instead of std::bad_alloc,
// reserves its shadow memory at start (so a lowered address-space limit
// stops the program before main) and makes every program several times
// larger: the tests of running out of memory and of peak sizes cannot hold
// there, and are skipped with this reason.
#pragma once

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr const char* kMemoryUnderSanitizer =
    "the address sanitizer has its own allocator and shadow memory: memory limits are tested in the default build";

}  // namespace testsupport
