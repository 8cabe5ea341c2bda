#include <cstdio>
int main(int argc, char** argv)
{
    std::printf("%s started...\n", argc > 0 ? argv[0] : "tavrik");
    return 0;
}
