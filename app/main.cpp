#include <cstdio>

int main()
{
    std::fputs("Quorvane 6.0\n", stdout);
    return 0;
}
