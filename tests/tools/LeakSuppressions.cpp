// PLplot's PNG driver draws its text through cairo and fontconfig, and
// fontconfig keeps its font caches until the process ends. LeakSanitizer
// (in the sanitizer preset) would count those as leaks of the tests.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
