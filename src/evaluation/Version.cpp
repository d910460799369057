#include "evaluation/Version.h"

#ifndef CORVANE_VERSION_TEXT
#define CORVANE_VERSION_TEXT "0.0.0"
#endif

std::string CorvaneVersion()
{
    return CORVANE_VERSION_TEXT;
}
