// PLplot's PNG driver draws its text through cairo, pango and fontconfig.
// fontconfig keeps its font caches until the process ends, and pango loads
// them on a thread of its own, synchronised in code the sanitizers do not
// see. The sanitizer presets would count both against the tests.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" const char* __tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "race:libglib-2.0.so\n";
}
