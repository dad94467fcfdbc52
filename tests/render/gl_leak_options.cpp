// Mesa's driver keeps a few hundred bytes per GL context and is unloaded before
// LeakSanitizer runs, so the leak cannot even be named for a suppression. Leak
// checking stays on in every test binary without a GL context.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
