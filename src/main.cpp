#include "app/ui/Startup.h"

int main(int argc, char* argv[])
{
    return q3::Main(argc, argv);
}
