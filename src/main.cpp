#include "app/ui/MainWiring.h"
#include "app/ui/Startup.h"

int main(int argc, char* argv[])
{
    return q3::Main(argc, argv, q3::StartWiring);
}
