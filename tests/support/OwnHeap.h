#pragma once
// Whether this test program's heap is the C library's own, set up by the program as the game
// sets it up: under the address sanitiser the heap is the sanitiser's, which keeps its own rules.
#if defined(__SANITIZE_ADDRESS__)
#define OSTWICK_OWN_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTWICK_OWN_HEAP 0
#endif
#endif
#if !defined(OSTWICK_OWN_HEAP) && defined(__GLIBC__)
#define OSTWICK_OWN_HEAP 1
#elif !defined(OSTWICK_OWN_HEAP)
#define OSTWICK_OWN_HEAP 0
#endif
