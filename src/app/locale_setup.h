// The process's locale, set once at start-up before any text conversion.
#pragma once

// Sets the C library's locale from the environment (LANG, LC_*), so that text
// reaches files and file names in the locale's encoding (UTF-8 on Debian)
// rather than as "?". When the environment asks for the plain ASCII locale
// ("C", "POSIX" or nothing set), characters are taken as UTF-8 (C.UTF-8)
// where the system has it. Numbers keep the C form ("1.5", never "1,5") in
// every text the program writes or parses. Call before the toolkit starts.
void SetLocaleFromEnvironment();
