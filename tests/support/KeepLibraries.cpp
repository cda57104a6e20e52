// Preloaded (LD_PRELOAD) into every sanitized test run and every program it starts, so that the
// leak checker stays on for all of them, the drawing and window tests included.
//
// A library once loaded stays loaded until the process ends. The leak checker runs at exit and
// names the library of each allocation it reports; the system's graphics driver and message bus
// would be unloaded by then and their allocations would come out unnamed, beyond the reach of
// the suppressions in leaks.supp. Kept loaded, their memory is named (or still reachable from
// their globals), and everything else, our own drawing code above all, stays under the check.
extern "C" int dlclose(void*) { return 0; }

// The sanitizer's own settings for these runs, read before the environment's (which still win):
// a preloaded library ahead of the sanitizer's runtime is expected here; the tracking of threads'
// dynamic TLS is off because on this C library it sometimes misreads a block and the leak
// checker then crashes at exit.
extern "C" const char* __asan_default_options() {
  return "verify_asan_link_order=0:intercept_tls_get_addr=0";
}
extern "C" const char* __lsan_default_options() {
  return "suppressions=" OSTWICK_LEAK_SUPPRESSIONS ":print_suppressions=0";
}
