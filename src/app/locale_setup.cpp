/*
 * Sets the C library's locale from the environment, falling back to "C"; an ASCII locale gets
 * UTF-8 characters, and numbers keep the C form.
 */
#include "app/locale_setup.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

void SetLocaleFromEnvironment()
{
    if (!std::setlocale(LC_ALL, ""))
        std::setlocale(LC_ALL, "C");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "ANSI_X3.4-1968") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
}
