#pragma once
// TRAZEL_SANITIZED is 1 in builds with AddressSanitizer or MemorySanitizer:
// shortcuts that would hide misuse of memory from them (pooled records,
// leaving memory to the end of the process) are left out there.

#if defined(__SANITIZE_ADDRESS__)
#define TRAZEL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TRAZEL_SANITIZED 1
#endif
#endif
#ifndef TRAZEL_SANITIZED
#define TRAZEL_SANITIZED 0
#endif
