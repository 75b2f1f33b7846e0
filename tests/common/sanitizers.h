// Which sanitizer a test program is built with, whichever compiler built it:
// GCC names it with a macro of its own, clang through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define CALVEXA_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__)
#define CALVEXA_THREAD_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CALVEXA_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer)
#define CALVEXA_THREAD_SANITIZER 1
#endif
#endif
