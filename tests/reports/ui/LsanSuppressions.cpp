// SPDX-License-Identifier: Apache-2.0
// fontconfig keeps its configuration in caches that live until the process ends; the leak
// checker of sanitizer builds would report them as leaks of every program that draws text.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif
