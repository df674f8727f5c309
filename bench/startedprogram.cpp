// Stands in for a program the launcher starts: it creates "<own path>.marker"
// and ends at once, so the time until the marker exists is the time until a
// started program runs. Plain C++ keeps its own start-up small next to the
// launcher's share of the latency.

#include <fstream>
#include <string>

int main(int argc, char *argv[])
{
    if (argc < 1 || !argv[0])
        return 1;
    std::ofstream marker(std::string(argv[0]) + ".marker");
    marker << "started\n";
    return marker ? 0 : 1;
}
