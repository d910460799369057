#include "app/CCorvaneApp.h"

int main(int argc, char** argv)
{
    return RunCorvane(argc, argv);
}
